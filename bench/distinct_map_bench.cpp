// SPDX-License-Identifier: GPL-3.0-or-later
// The distinct map of every REBASE sample enzyme that cuts a random
// sequence, each keeping all its fragments, against searching the same
// sites alone: the end-to-end workload without the files around it.

#include <benchmark/benchmark.h>

#include <exception>
#include <string>

#include "analysis/region_builder.h"
#include "analysis/site_finder.h"
#include "bench_conditions.h"
#include "bench_data.h"
#include "domain/error.h"

namespace {

// The same sequence the end-to-end comparison writes for bench/run.
constexpr uint64_t kEndToEndSeed = 0x20261216u;

struct Workload {
    tessaly::Sequence sequence;
    tessaly::ConditionsList conditions;
};

bool MakeWorkload(benchmark::State& state, Workload& workload) {
    tessaly::ConditionsList catalogue;
    try {
        catalogue = tessaly::bench::SampleCatalogue();
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return false;
    }
    workload.sequence =
        tessaly::bench::RandomBases(static_cast<std::size_t>(state.range(0)), kEndToEndSeed);
    workload.conditions = tessaly::bench::EveryCuttingEntry(workload.sequence, catalogue);
    return true;
}

void BM_DistinctRebaseMap(benchmark::State& state) {
    Workload workload;
    if (!MakeWorkload(state, workload)) {
        return;
    }
    tessaly::RegionList regions;
    for (auto _ : state) {
        regions = tessaly::BuildRegions(workload.sequence, workload.conditions, {.distinct = true});
        benchmark::DoNotOptimize(regions.data());
        benchmark::ClobberMemory();
    }
    state.counters["enzymes"] = static_cast<double>(workload.conditions.entries.size());
    state.counters["regions"] = static_cast<double>(regions.size());
}
BENCHMARK(BM_DistinctRebaseMap)->Arg(154'478)->Arg(5'000'000)->Unit(benchmark::kMillisecond);

// The same map with every site searched on both strands, on a linear
// molecule: the reverse complements of the catalogue's non-palindromes are
// searched too.
void BM_DistinctRebaseMapBothStrands(benchmark::State& state) {
    Workload workload;
    if (!MakeWorkload(state, workload)) {
        return;
    }
    tessaly::RegionList regions;
    const tessaly::MapOptions options{.distinct = true,
                                      .digest = {.linear = true, .bothStrands = true}};
    for (auto _ : state) {
        regions = tessaly::BuildRegions(workload.sequence, workload.conditions, options);
        benchmark::DoNotOptimize(regions.data());
        benchmark::ClobberMemory();
    }
    state.counters["regions"] = static_cast<double>(regions.size());
}
BENCHMARK(BM_DistinctRebaseMapBothStrands)->Arg(5'000'000)->Unit(benchmark::kMillisecond);

// The written map of the same entries cannot fit: the cuts they share make
// each shared position a region 2^k - 2 times over. The time is how long the
// build takes to say so, within a budget of 4 GiB.
void BM_WrittenRebaseMapOutOfMemory(benchmark::State& state) {
    Workload workload;
    if (!MakeWorkload(state, workload)) {
        return;
    }
    const tessaly::MapOptions options{.memoryBudget = uint64_t{4} << 30};
    for (auto _ : state) {
        try {
            tessaly::BuildRegions(workload.sequence, workload.conditions, options);
            state.SkipWithError("the written map fitted");
            return;
        } catch (const tessaly::Error& error) {
            benchmark::DoNotOptimize(error.what());
        }
    }
}
BENCHMARK(BM_WrittenRebaseMapOutOfMemory)->Arg(5'000'000)->Unit(benchmark::kMillisecond);

void BM_RebaseSitesAlone(benchmark::State& state) {
    Workload workload;
    if (!MakeWorkload(state, workload)) {
        return;
    }
    const auto bitmaps = tessaly::BaseBitmaps::Build(workload.sequence);
    tessaly::PositionTable table;
    for (auto _ : state) {
        for (const tessaly::EnzymeEntry& entry : workload.conditions.entries) {
            tessaly::FindSites(entry.site, workload.sequence, bitmaps ? &*bitmaps : nullptr, table);
            benchmark::DoNotOptimize(table.entries.data());
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RebaseSitesAlone)->Arg(154'478)->Arg(5'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
