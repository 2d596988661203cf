// SPDX-License-Identifier: GPL-3.0-or-later
// The chooser's cut counts for the whole REBASE sample catalogue, and the
// gel's lanes and bands for every entry of it that cuts, on a random
// 5,000,000-base sequence; bench/run sets them beside searching the same
// sites (BM_RebaseSitesAlone).

#include <benchmark/benchmark.h>

#include <exception>

#include "analysis/cut_counts.h"
#include "analysis/gel_lanes.h"
#include "analysis/gel_layout.h"
#include "bench_conditions.h"
#include "bench_data.h"
#include "files/ladder_file.h"

namespace {

// The sequence of the other REBASE benchmarks.
constexpr uint64_t kEndToEndSeed = 0x20261216u;
constexpr std::size_t kBases = 5'000'000;

void BM_RebaseCutCounts(benchmark::State& state) {
    tessaly::ConditionsList catalogue;
    try {
        catalogue = tessaly::bench::SampleCatalogue();
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    const tessaly::Sequence sequence = tessaly::bench::RandomBases(kBases, kEndToEndSeed);
    for (auto _ : state) {
        const std::vector<int64_t> counts = tessaly::CountCuts(sequence, catalogue.entries, {});
        benchmark::DoNotOptimize(counts.data());
    }
    state.counters["entries"] = static_cast<double>(catalogue.entries.size());
}
BENCHMARK(BM_RebaseCutCounts)->Unit(benchmark::kMillisecond);

void BM_RebaseGel(benchmark::State& state) {
    tessaly::ConditionsList conditions;
    const tessaly::Sequence sequence = tessaly::bench::RandomBases(kBases, kEndToEndSeed);
    try {
        conditions = tessaly::bench::EveryCuttingEntry(sequence, tessaly::bench::SampleCatalogue());
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    const tessaly::Ladder& ladder =
        tessaly::FindLadder(tessaly::ShippedLadders(), tessaly::kDefaultLadderName);
    std::size_t bands = 0;
    for (auto _ : state) {
        const std::vector<tessaly::GelLane> lanes =
            tessaly::BuildGelLanes(sequence, conditions, {}, ladder);
        const tessaly::GelLayout layout =
            tessaly::LayOutGel(lanes, static_cast<int32_t>(44 + 4 * lanes.size() + 8), 401);
        bands = 0;
        for (const tessaly::GelLaneLayout& lane : layout.lanes) {
            bands += lane.bands.size();
        }
        benchmark::DoNotOptimize(bands);
    }
    state.counters["lanes"] = static_cast<double>(conditions.entries.size() + 2);
    state.counters["bands"] = static_cast<double>(bands);
}
BENCHMARK(BM_RebaseGel)->Unit(benchmark::kMillisecond);

}  // namespace
