// SPDX-License-Identifier: GPL-3.0-or-later
// Building a map with fifty checked enzymes, against searching the same
// fifty sites alone: the difference is what cutting and intersecting cost.

#include <benchmark/benchmark.h>

#include <exception>

#include "analysis/region_builder.h"
#include "analysis/site_finder.h"
#include "bench_conditions.h"
#include "bench_data.h"

namespace {

using tessaly::bench::kMapEnzymeCount;

// The conditions, or nullptr with the benchmark skipped when fifty usable
// entries cannot be had from the catalogue.
const tessaly::ConditionsList* ConditionsOrSkip(benchmark::State& state) {
    try {
        const tessaly::ConditionsList& conditions = tessaly::bench::MapConditions();
        if (conditions.entries.size() == kMapEnzymeCount) {
            return &conditions;
        }
        state.SkipWithError("The catalogue does not give fifty usable enzymes");
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
    return nullptr;
}

void BM_BuildRegions(benchmark::State& state) {
    const tessaly::ConditionsList* conditions = ConditionsOrSkip(state);
    if (conditions == nullptr) {
        return;
    }
    const tessaly::Sequence& sequence = tessaly::bench::BenchSequence();
    tessaly::RegionList regions;
    for (auto _ : state) {
        regions = tessaly::BuildRegions(sequence, *conditions);
        benchmark::DoNotOptimize(regions.data());
        benchmark::ClobberMemory();
    }
    state.counters["enzymes"] = static_cast<double>(conditions->entries.size());
    state.counters["regions"] = static_cast<double>(regions.size());
}
BENCHMARK(BM_BuildRegions)->Unit(benchmark::kMillisecond);

void BM_FindSitesOfMapEnzymes(benchmark::State& state) {
    const tessaly::ConditionsList* conditions = ConditionsOrSkip(state);
    if (conditions == nullptr) {
        return;
    }
    const tessaly::Sequence& sequence = tessaly::bench::BenchSequence();
    // One table for all fifty sites, grown ahead of timing to the largest
    // count among them; BuildRegions grows its own table on every call, so
    // that growth counts as part of what building adds to the searches.
    tessaly::PositionTable table;
    for (const tessaly::EnzymeEntry& entry : conditions->entries) {
        tessaly::FindSites(entry.site, sequence, table);
    }
    int64_t sites = 0;
    for (auto _ : state) {
        sites = 0;
        for (const tessaly::EnzymeEntry& entry : conditions->entries) {
            tessaly::FindSites(entry.site, sequence, table);
            sites += table.Count();
            benchmark::DoNotOptimize(table.entries.data());
        }
        benchmark::ClobberMemory();
    }
    state.counters["enzymes"] = static_cast<double>(conditions->entries.size());
    state.counters["sites"] = static_cast<double>(sites);
}
BENCHMARK(BM_FindSitesOfMapEnzymes)->Unit(benchmark::kMillisecond);

}  // namespace
