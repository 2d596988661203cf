// SPDX-License-Identifier: GPL-3.0-or-later
// How the cost of building grows with the input: maps of 1 to 1,000 checked
// entries on the shared sequence. The curve should be a straight line.

#include <benchmark/benchmark.h>

#include <random>
#include <set>
#include <string>

#include "analysis/region_builder.h"
#include "bench_data.h"

namespace {

// `count` checked entries with distinct random nine-base sites and windows
// that keep every fragment. Such sites cut a 5 Mb sequence about nineteen times
// each and seldom at a shared position, so every entry adds a few cuts and
// the map stays as large as the cuts make it: the build does the same work
// per entry all the way up. (Catalogue sites would not do: isoschizomers cut
// at the very same positions, and each shared position multiplies its
// single-position regions.)
tessaly::ConditionsList DistinctSiteConditions(int64_t count) {
    std::mt19937_64 random(20261215);
    std::set<std::string> sites;
    tessaly::ConditionsList conditions;
    while (static_cast<int64_t>(conditions.entries.size()) < count) {
        std::string site(9, 'A');
        for (char& letter : site) {
            letter = "ACGT"[random() % 4];
        }
        if (sites.insert(site).second) {
            std::string name = "E";
            name += std::to_string(sites.size());
            conditions.entries.push_back({name, site, "-1", "2147483647", true});
        }
    }
    return conditions;
}

void BM_BuildGrowth(benchmark::State& state) {
    const tessaly::ConditionsList conditions = DistinctSiteConditions(state.range(0));
    const tessaly::Sequence& sequence = tessaly::bench::BenchSequence();
    tessaly::RegionList regions;
    for (auto _ : state) {
        regions = tessaly::BuildRegions(sequence, conditions);
        benchmark::DoNotOptimize(regions.data());
        benchmark::ClobberMemory();
    }
    state.counters["regions"] = static_cast<double>(regions.size());
}
BENCHMARK(BM_BuildGrowth)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
