// SPDX-License-Identifier: GPL-3.0-or-later
// Laying out a map picture of 641 x 401 pixels for 1,000 to 100,000 regions
// on the 5,000,000-position sequence, alone and with painting it.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>

#include "analysis/map_layout.h"
#include "bench_data.h"

namespace {

constexpr int32_t kMapWidth = 641;
constexpr int32_t kMapHeight = 401;
constexpr uint64_t kChainSeed = 0xc4a17u;

// One chain per count, made once however often the benchmark is entered.
const tessaly::RegionList& ChainOf(std::size_t count) {
    static std::map<std::size_t, tessaly::RegionList> chains;
    auto found = chains.find(count);
    if (found == chains.end()) {
        found = chains
                    .emplace(count, tessaly::bench::RandomChain(
                                        count, tessaly::bench::kSequenceLength, kChainSeed + count))
                    .first;
    }
    return found->second;
}

void CountRegions(benchmark::State& state, std::size_t regions) {
    const auto count = static_cast<int64_t>(regions);
    state.SetItemsProcessed(state.iterations() * count);
    // Seconds per region: the total time over regions laid out.
    state.counters["per_region"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_MapLayout(benchmark::State& state) {
    const tessaly::RegionList& regions = ChainOf(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        tessaly::MapPicture picture =
            tessaly::MapLayout(kMapWidth, kMapHeight, tessaly::bench::kSequenceLength, regions);
        benchmark::DoNotOptimize(picture.strokes.data());
        benchmark::ClobberMemory();
    }
    CountRegions(state, regions.size());
}
BENCHMARK(BM_MapLayout)->ArgName("regions")->Arg(1'000)->Arg(10'000)->Arg(100'000);

void BM_MapLayoutAndReplay(benchmark::State& state) {
    const tessaly::RegionList& regions = ChainOf(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        tessaly::MapRaster raster = tessaly::ReplayMap(
            tessaly::MapLayout(kMapWidth, kMapHeight, tessaly::bench::kSequenceLength, regions));
        benchmark::DoNotOptimize(raster.pixels.data());
        benchmark::ClobberMemory();
    }
    CountRegions(state, regions.size());
}
BENCHMARK(BM_MapLayoutAndReplay)->ArgName("regions")->Arg(1'000)->Arg(10'000)->Arg(100'000);

}  // namespace
