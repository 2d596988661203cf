// SPDX-License-Identifier: GPL-3.0-or-later
// The plasmid view's drawing (the checked entries' sites found, the map laid
// out with its labels, and painted, offscreen) of pBAD30 with the common
// catalogue's entries that cut it checked, keeping every fragment, and of
// the 5,000,000-base sequence with a hundred entries, against the raster
// map's layout and replay of the same map.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <exception>

#include "analysis/map_layout.h"
#include "analysis/plasmid_sites.h"
#include "analysis/region_builder.h"
#include "analysis/site_finder.h"
#include "bench_conditions.h"
#include "bench_data.h"
#include "domain/progress_sink.h"
#include "drawing/plasmid_painter.h"
#include "files/enzyme_list_file.h"
#include "files/sequence_loader.h"

namespace {

constexpr int kWidth = 641;
constexpr int kHeight = 401;
constexpr std::size_t kGenomeEntries = 100;

struct Workload {
    tessaly::Sequence sequence;
    tessaly::ConditionsList conditions;
    tessaly::RegionList regions;
};

Workload Pbad30Workload() {
    Workload workload;
    tessaly::NullProgressSink progress;
    tessaly::LoadSequence(TESSALY_EXAMPLES_DIR "/SEQ/PBAD30.SEQ", workload.sequence, progress);
    tessaly::ReadEnzymeList(TESSALY_EXAMPLES_DIR "/PATTERNS/COMMON.TXT", workload.conditions);
    workload.conditions = tessaly::bench::EveryCuttingEntry(workload.sequence, workload.conditions);
    workload.regions =
        tessaly::BuildRegions(workload.sequence, workload.conditions, {.distinct = true});
    return workload;
}

// The hundred REBASE entries of the longest sites that cut the genome, as a
// genome is mapped with rare cutters.
Workload GenomeWorkload() {
    Workload workload;
    workload.sequence = tessaly::bench::BenchSequence();
    tessaly::ConditionsList cutting =
        tessaly::bench::EveryCuttingEntry(workload.sequence, tessaly::bench::SampleCatalogue());
    std::stable_sort(cutting.entries.begin(), cutting.entries.end(),
                     [](const tessaly::EnzymeEntry& a, const tessaly::EnzymeEntry& b) {
                         return a.site.size() > b.site.size();
                     });
    cutting.entries.resize(std::min(cutting.entries.size(), kGenomeEntries));
    workload.conditions = cutting;
    workload.regions =
        tessaly::BuildRegions(workload.sequence, workload.conditions, {.distinct = true});
    return workload;
}

const Workload& WorkloadOf(int which) {
    static const Workload pbad30 = Pbad30Workload();
    static const Workload genome = GenomeWorkload();
    return which == 0 ? pbad30 : genome;
}

// The workload the benchmark's argument names, or none when its files
// cannot be read, the benchmark then skipped with the reason.
const Workload* WorkloadOrSkip(benchmark::State& state) {
    try {
        return &WorkloadOf(static_cast<int>(state.range(0)));
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return nullptr;
    }
}

void BM_PlasmidMap(benchmark::State& state) {
    const Workload* workload = WorkloadOrSkip(state);
    if (workload == nullptr) {
        return;
    }
    const auto length = static_cast<int64_t>(workload->sequence.size());
    std::size_t labels = 0;
    std::size_t ticks = 0;
    for (auto _ : state) {
        const tessaly::PlasmidMap map{
            .name = "bench",
            .length = length,
            .linear = false,
            .sites = tessaly::CheckedEntrySites(workload->sequence, workload->conditions, {}),
            .features = {},
            .regions = workload->regions};
        const tessaly::PlasmidLayout layout = tessaly::LayOutPlasmidPicture(map, kWidth, kHeight);
        const QImage image = tessaly::PlasmidImage(map, layout);
        benchmark::DoNotOptimize(image.constBits());
        labels = layout.labels.size();
        ticks = layout.ticks.size();
    }
    state.counters["ticks"] = static_cast<double>(ticks);
    state.counters["labels"] = static_cast<double>(labels);
    state.counters["regions"] = static_cast<double>(workload->regions.size());
}
BENCHMARK(BM_PlasmidMap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The sites alone, the part of the drawing a map's build has no need of.
void BM_PlasmidSitesAlone(benchmark::State& state) {
    const Workload* workload = WorkloadOrSkip(state);
    if (workload == nullptr) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            tessaly::CheckedEntrySites(workload->sequence, workload->conditions, {}));
    }
}
BENCHMARK(BM_PlasmidSitesAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_RasterMapOfThePlasmidMap(benchmark::State& state) {
    const Workload* workload = WorkloadOrSkip(state);
    if (workload == nullptr) {
        return;
    }
    const auto length = static_cast<int32_t>(workload->sequence.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            tessaly::ReplayMap(tessaly::MapLayout(kWidth, kHeight, length, workload->regions)));
    }
}
BENCHMARK(BM_RasterMapOfThePlasmidMap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
