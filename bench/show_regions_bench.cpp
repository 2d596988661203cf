// SPDX-License-Identifier: GPL-3.0-or-later
// The map window's Build Map display (table filled, picture laid out and
// painted) against the layout and replay alone, offscreen.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "analysis/map_layout.h"
#include "bench_data.h"
#include "silent_dialogs.h"
#include "ui/windows.h"

namespace {

// Measures showing a chain of regions in the real map window against laying out and replaying an
// equal chain directly. Both benchmarks build their regions with the same arguments before timing
// starts, so the gap between them is what the window adds. The windows are widgets, so main has to
// create the QApplication before it runs the benchmarks.
void BM_ShowRegions(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const tessaly::RegionList regions =
        tessaly::bench::RandomChain(count, tessaly::bench::kSequenceLength, 11);
    tessaly::bench::SilentDialogs dialogs;
    tessaly::ui::TessalyWindows windows(dialogs);
    for (auto _ : state) {
        windows.MapForm().ShowMap({.regions = regions, .length = tessaly::bench::kSequenceLength});
        // No event loop is running here, so repaints that Qt has queued wait for this call;
        // without it their cost would escape the iteration.
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_ShowRegions)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LayoutAndReplayReference(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const tessaly::RegionList regions =
        tessaly::bench::RandomChain(count, tessaly::bench::kSequenceLength, 11);
    for (auto _ : state) {
        benchmark::DoNotOptimize(tessaly::ReplayMap(
            tessaly::MapLayout(641, 401, tessaly::bench::kSequenceLength, regions)));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_LayoutAndReplayReference)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Must come before the QApplication, which picks its platform when constructed; a value
    // already set in the environment is kept.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
