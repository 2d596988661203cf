// SPDX-License-Identifier: GPL-3.0-or-later
// How long the event thread stands still during the windows' longest work
// on the 5,000,000-base sequence: Build Map of every REBASE entry written
// (until "Out of memory."), Build Map of the entries that cut with Distinct
// regions, and the first switch to that map's gel. Each benchmark's time is
// the longest gap between turns of a 1 ms timer during one click, and its
// counter "click_ms" the whole click in the same iterations: their ratio is
// the share of the work the window stood still for, all of it before the
// work ran off the event thread.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "bench_conditions.h"
#include "bench_data.h"
#include "domain/progress_sink.h"
#include "scratch_file.h"
#include "silent_dialogs.h"
#include "ui/windows.h"

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// The longest stretch between two turns of the event loop, from the
// meter's making until Longest(); the stretch before the first turn and the
// one after the last count too, as the window stands still in them as well.
class PauseMeter {
  public:
    PauseMeter() : last_(Clock::now()) {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Turn(); });
        timer_.start(1);
    }
    Seconds Longest() {
        Turn();
        return longest_;
    }

  private:
    void Turn() {
        const Clock::time_point now = Clock::now();
        longest_ = std::max(longest_, Seconds(now - last_));
        last_ = now;
    }

    QTimer timer_;
    Clock::time_point last_;
    Seconds longest_{0};
};

void Press(QWidget& window, const char* button) {
    window.findChild<QAbstractButton*>(button)->click();
}

// The five windows with the bench sequence loaded, the main window shown.
struct LoadedWindows {
    tessaly::bench::SilentDialogs dialogs;
    tessaly::ui::TessalyWindows windows{dialogs};

    explicit LoadedWindows(const tessaly::ConditionsList& conditions, bool distinct) {
        // The bench sequence as a raw file, loaded as a user's file is.
        const tessaly::bench::ScratchFile file(
            "tessaly-pause-bench-" + std::to_string(::getpid()) + ".SEQ",
            tessaly::bench::BenchSequence());
        tessaly::NullProgressSink progress;
        windows.Session().LoadSequenceFile(
            file.Path(), [](const auto&) { return std::optional<std::size_t>(0); }, progress);
        windows.Session().ConditionsModel().ReplaceEntries(conditions.entries);
        windows.KMapping().findChild<QCheckBox*>("DistinctCheckBox")->setChecked(distinct);
        windows.KMapping().show();
    }
};

// Every sample catalogue entry checked, each keeping every fragment: its
// written map cannot fit in any machine.
tessaly::ConditionsList WholeCatalogue() {
    tessaly::ConditionsList catalogue = tessaly::bench::SampleCatalogue();
    for (tessaly::EnzymeEntry& entry : catalogue.entries) {
        entry.checked = true;
        entry.minSize = "-1";
        entry.maxSize = "10000000";
    }
    return catalogue;
}

tessaly::ConditionsList CuttingEntries() {
    return tessaly::bench::EveryCuttingEntry(tessaly::bench::BenchSequence(),
                                             tessaly::bench::SampleCatalogue());
}

// Each iteration readies the windows with `prepare`, unmeasured, then
// presses `button` of `window`: the longest pause is the iteration's time,
// the whole click the counter.
void MeasurePauses(benchmark::State& state, QWidget& window, const char* button,
                   const std::function<void()>& prepare) {
    double clickSeconds = 0;
    for (auto _ : state) {
        prepare();
        const Clock::time_point start = Clock::now();
        PauseMeter pauses;
        Press(window, button);
        const Seconds longest = pauses.Longest();
        clickSeconds += Seconds(Clock::now() - start).count();
        state.SetIterationTime(longest.count());
    }
    state.counters["click_ms"] =
        benchmark::Counter(clickSeconds * 1000, benchmark::Counter::kAvgIterations);
}

void BM_WrittenCatalogueMapPause(benchmark::State& state) {
    LoadedWindows loaded(WholeCatalogue(), false);
    MeasurePauses(state, loaded.windows.KMapping(), "MapButton", [] {});
}
BENCHMARK(BM_WrittenCatalogueMapPause)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_DistinctCatalogueMapPause(benchmark::State& state) {
    LoadedWindows loaded(CuttingEntries(), true);
    MeasurePauses(state, loaded.windows.KMapping(), "MapButton", [] {});
}
BENCHMARK(BM_DistinctCatalogueMapPause)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The gel is made on the first switch to it after each Build Map.
void BM_CatalogueGelPause(benchmark::State& state) {
    LoadedWindows loaded(CuttingEntries(), true);
    MeasurePauses(state, loaded.windows.MapForm(), "RadioButton3",
                  [&] { Press(loaded.windows.KMapping(), "MapButton"); });
}
BENCHMARK(BM_CatalogueGelPause)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
