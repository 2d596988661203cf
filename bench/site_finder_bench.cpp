// SPDX-License-Identifier: GPL-3.0-or-later
// Searching the 5,000,000-base sequence for one site: a common six-letter
// site, an interrupted one, the site that matches everywhere, and a long
// IUPAC site that matches nowhere.

#include <benchmark/benchmark.h>

#include <string_view>

#include "analysis/site_finder.h"
#include "bench_data.h"

namespace {

void BM_FindSites(benchmark::State& state, std::string_view site) {
    const tessaly::Sequence& sequence = tessaly::bench::BenchSequence();
    // One search ahead of timing grows the table, so the timed searches
    // measure matching with the table reused at full capacity, not its growth.
    tessaly::PositionTable table;
    tessaly::FindSites(site, sequence, table);
    for (auto _ : state) {
        tessaly::FindSites(site, sequence, table);
        benchmark::DoNotOptimize(table.entries.data());
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::string(site));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sequence.size()));
    state.counters["sites"] = static_cast<double>(table.Count());
}
BENCHMARK_CAPTURE(BM_FindSites, EcoRI, std::string_view("GAATTC"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindSites, BglI, std::string_view("GCCNNNNNGGC"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindSites, AnyBase, std::string_view("N"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindSites, Iupac20, std::string_view("GATCRYGATCNNSWGATCKM"))
    ->Unit(benchmark::kMillisecond);

}  // namespace
