// SPDX-License-Identifier: GPL-3.0-or-later
// Encoding the map picture of 10,000 regions on the 5,000,000-position
// sequence as PNG, against deflating the same scanlines at the same level
// alone: what the PNG wrapping costs over its compression.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "analysis/map_layout.h"
#include "bench_data.h"
#include "files/png_file.h"

namespace {

const tessaly::MapRaster& Picture() {
    static const tessaly::MapRaster raster = tessaly::ReplayMap(tessaly::MapLayout(
        641, 401, tessaly::bench::kSequenceLength,
        tessaly::bench::RandomChain(10'000, tessaly::bench::kSequenceLength, 0x9e1u)));
    return raster;
}

void BM_EncodeMapPng(benchmark::State& state) {
    const tessaly::MapRaster& raster = Picture();
    for (auto _ : state) {
        benchmark::DoNotOptimize(tessaly::EncodePng(raster));
    }
}
BENCHMARK(BM_EncodeMapPng)->Unit(benchmark::kMillisecond);

// The scanlines as PNG lays them out (a filter byte, then RGB), deflated.
void BM_DeflateMapScanlines(benchmark::State& state) {
    const tessaly::MapRaster& raster = Picture();
    std::vector<unsigned char> rows;
    for (int32_t y = 0; y < raster.height; ++y) {
        rows.push_back(0);
        for (int32_t x = 0; x < raster.width; ++x) {
            const uint32_t pixel = raster.pixels[static_cast<std::size_t>(y) * raster.width + x];
            rows.insert(rows.end(), {static_cast<unsigned char>(pixel >> 16),
                                     static_cast<unsigned char>(pixel >> 8),
                                     static_cast<unsigned char>(pixel)});
        }
    }
    std::vector<unsigned char> packed(compressBound(rows.size()));
    for (auto _ : state) {
        uLongf size = packed.size();
        compress2(packed.data(), &size, rows.data(), rows.size(), Z_BEST_COMPRESSION);
        benchmark::DoNotOptimize(packed.data());
    }
}
BENCHMARK(BM_DeflateMapScanlines)->Unit(benchmark::kMillisecond);

}  // namespace
