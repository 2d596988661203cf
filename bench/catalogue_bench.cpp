// SPDX-License-Identifier: GPL-3.0-or-later
// The whole REBASE sample catalogue searched on the 5,000,000-base sequence,
// against as many passes of memchr for a byte that does not occur, and a
// sample of it against the letter-by-letter search of the plain steps.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/site_finder.h"
#include "analysis/site_tables.h"
#include "bench_data.h"
#include "files/enzyme_list_file.h"
#include "support/oracles.h"

namespace {

constexpr std::size_t kSampleSites = 20;

const std::vector<std::string>& CatalogueSites() {
    static const std::vector<std::string> sites = [] {
        tessaly::ConditionsList catalogue;
        tessaly::ReadEnzymeList(std::string(TESSALY_EXAMPLES_DIR) + "/PATTERNS/REBASE.TXT",
                                catalogue);
        std::vector<std::string> found;
        for (const auto& entry : catalogue.entries) {
            if (!entry.site.empty()) {
                found.push_back(entry.site);
            }
        }
        return found;
    }();
    return sites;
}

void BM_FindCatalogue(benchmark::State& state) {
    const tessaly::Sequence& sequence = tessaly::bench::BenchSequence();
    tessaly::PositionTable table;
    for (auto _ : state) {
        for (const auto& site : CatalogueSites()) {
            tessaly::FindSites(site, sequence, table);
            benchmark::DoNotOptimize(table.entries.data());
        }
    }
    state.counters["sites"] = static_cast<double>(CatalogueSites().size());
}
BENCHMARK(BM_FindCatalogue)->Unit(benchmark::kMillisecond);

// As a map searches them: the base bitmaps built once (timed too), then
// every site read from them.
void BM_FindCatalogueWithBitmaps(benchmark::State& state) {
    const tessaly::Sequence& sequence = tessaly::bench::BenchSequence();
    tessaly::PositionTable table;
    for (auto _ : state) {
        const auto bitmaps = tessaly::BaseBitmaps::Build(sequence);
        for (const auto& site : CatalogueSites()) {
            tessaly::FindSites(site, sequence, bitmaps ? &*bitmaps : nullptr, table);
            benchmark::DoNotOptimize(table.entries.data());
        }
    }
    state.counters["sites"] = static_cast<double>(CatalogueSites().size());
}
BENCHMARK(BM_FindCatalogueWithBitmaps)->Unit(benchmark::kMillisecond);

// The floor of a whole-catalogue search: the sequence's four planes read
// once, and every start the catalogue finds written once.
void BM_FloorReadPlanesOnce(benchmark::State& state) {
    const auto bitmaps = tessaly::BaseBitmaps::Build(tessaly::bench::BenchSequence());
    if (!bitmaps) {
        state.SkipWithError("no base bitmaps");
        return;
    }
    for (auto _ : state) {
        uint64_t any = 0;
        for (int base = 0; base < 4; ++base) {
            const uint8_t* plane = bitmaps->Plane(base);
            for (std::size_t at = 0; at + 8 <= bitmaps->Stride(); at += 8) {
                uint64_t word;
                std::memcpy(&word, plane + at, sizeof word);
                any |= word;
            }
        }
        benchmark::DoNotOptimize(any);
    }
    state.SetBytesProcessed(state.iterations() * 4 * static_cast<int64_t>(bitmaps->Stride()));
}
BENCHMARK(BM_FloorReadPlanesOnce)->Unit(benchmark::kMillisecond);

void BM_FloorWriteTheCuts(benchmark::State& state) {
    const tessaly::Sequence& sequence = tessaly::bench::BenchSequence();
    // How many starts the catalogue finds, counted once.
    static const std::size_t starts = [&] {
        std::size_t found = 0;
        tessaly::PositionTable table;
        for (const auto& site : CatalogueSites()) {
            tessaly::FindSites(site, sequence, table);
            found += static_cast<std::size_t>(table.Count());
        }
        return found;
    }();
    // Written into memory reused from run to run, as a search's tables are.
    std::vector<int64_t> positions(starts);
    for (auto _ : state) {
        for (std::size_t i = 0; i < starts; ++i) {
            positions[i] = static_cast<int64_t>(i);
        }
        benchmark::DoNotOptimize(positions.data());
        benchmark::ClobberMemory();
    }
    state.counters["starts"] = static_cast<double>(starts);
}
BENCHMARK(BM_FloorWriteTheCuts)->Unit(benchmark::kMillisecond);

// As a map searches them now: the sites that suit it in one pass over the
// sequence, on two threads, the rest one by one; each table handed over
// and let go, as the map's sweep takes it.
void BM_FindCatalogueInOnePass(benchmark::State& state) {
    const tessaly::Sequence& sequence = tessaly::bench::BenchSequence();
    const std::vector<std::string_view> sites(CatalogueSites().begin(), CatalogueSites().end());
    const tessaly::DigestOptions digest;
    std::atomic<int64_t> starts = 0;
    for (auto _ : state) {
        starts = 0;
        tessaly::ForEachSiteTable(sites, sequence, digest,
                                  tessaly::PlanSiteSearch(sites, sequence, digest),
                                  [&](unsigned, std::size_t, const tessaly::PositionTable& table) {
                                      starts += table.Count();
                                      return true;
                                  });
    }
    state.counters["sites"] = static_cast<double>(sites.size());
    state.counters["starts"] = static_cast<double>(starts.load());
}
BENCHMARK(BM_FindCatalogueInOnePass)->Unit(benchmark::kMillisecond);

void BM_MemchrCatalogue(benchmark::State& state) {
    const tessaly::Sequence& sequence = tessaly::bench::BenchSequence();
    for (auto _ : state) {
        for (std::size_t i = 0; i < CatalogueSites().size(); ++i) {
            benchmark::DoNotOptimize(std::memchr(sequence.data(), 'Z', sequence.size()));
        }
    }
}
BENCHMARK(BM_MemchrCatalogue)->Unit(benchmark::kMillisecond);

void BM_FindSample(benchmark::State& state) {
    const tessaly::Sequence& sequence = tessaly::bench::BenchSequence();
    tessaly::PositionTable table;
    for (auto _ : state) {
        for (std::size_t i = 0; i < kSampleSites; ++i) {
            tessaly::FindSites(CatalogueSites()[i], sequence, table);
            benchmark::DoNotOptimize(table.entries.data());
        }
    }
}
BENCHMARK(BM_FindSample)->Unit(benchmark::kMillisecond);

void BM_LetterByLetterSample(benchmark::State& state) {
    const tessaly::Sequence& sequence = tessaly::bench::BenchSequence();
    for (auto _ : state) {
        for (std::size_t i = 0; i < kSampleSites; ++i) {
            benchmark::DoNotOptimize(
                tessaly::testing::PlainFindSites(CatalogueSites()[i], sequence));
        }
    }
}
BENCHMARK(BM_LetterByLetterSample)->Unit(benchmark::kMillisecond)->Iterations(1);

// How the search grows with the sequence: 10^4 to 10^7 bases, EcoRI's site.
void BM_FindSitesGrowth(benchmark::State& state) {
    const tessaly::Sequence sequence =
        tessaly::bench::RandomBases(static_cast<std::size_t>(state.range(0)), 3);
    tessaly::PositionTable table;
    for (auto _ : state) {
        tessaly::FindSites("GAATTC", sequence, table);
        benchmark::DoNotOptimize(table.entries.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FindSitesGrowth)->RangeMultiplier(10)->Range(10'000, 10'000'000);

}  // namespace
