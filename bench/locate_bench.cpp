// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a gel back on the 5,000,000-base sequence: the change located from
// five read lanes (a 10,000-base insertion, every band as the mutant's digest
// gives it), against searching the five lanes' sites alone; and the
// next digest ranked over the whole REBASE sample catalogue, against
// searching the catalogue's sites alone.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "analysis/change_locator.h"
#include "analysis/next_digest.h"
#include "analysis/site_finder.h"
#include "bench_data.h"
#include "files/enzyme_list_file.h"

namespace {

using tessaly::ConditionsList;
using tessaly::ReadLane;

// NotI, AscI, PacI, SwaI and SbfI: rare cutters, a few dozen bands a lane.
constexpr const char* kLaneSites[] = {"GCGGCCGC", "GGCGCGCC", "TTAATTAA", "ATTTAAAT", "CCTGCAGG"};
constexpr int64_t kPlace = 2'500'000;
// A transposon long enough to show in fragments of some 65 kb.
constexpr int64_t kInserted = 10'000;

// The lane of a site on the mutant: the fragment holding the place grown by
// the insertion, which breaks into no occurrence of a random sequence's.
std::vector<int64_t> MutantBands(const std::string& site, const tessaly::Sequence& sequence) {
    tessaly::PositionTable table;
    tessaly::FindSites(site, sequence, table);
    const int64_t n = static_cast<int64_t>(sequence.size());
    const int64_t count = table.Count();
    std::vector<int64_t> bands;
    for (int64_t i = 1; i <= count; ++i) {
        const int64_t from = table[static_cast<std::size_t>(i)];
        const int64_t to = i < count ? table[static_cast<std::size_t>(i + 1)] : table[1] + n;
        const bool holds = (from <= kPlace && kPlace < to) || (kPlace + n < to);
        bands.push_back(to - from + (holds ? kInserted : 0));
    }
    return bands;
}

struct Experiment {
    std::vector<ReadLane> lanes;
    tessaly::RegionList candidates;
};

const Experiment& TheExperiment() {
    static const Experiment experiment = [] {
        const tessaly::Sequence& sequence = tessaly::bench::BenchSequence();
        Experiment made;
        for (const char* site : kLaneSites) {
            made.lanes.push_back({site, MutantBands(site, sequence)});
        }
        made.candidates = tessaly::LocateChange(sequence, made.lanes, {}, {}, {}).candidates;
        return made;
    }();
    return experiment;
}

void BM_LocateFiveLanes(benchmark::State& state) {
    const tessaly::Sequence& sequence = tessaly::bench::BenchSequence();
    const Experiment& experiment = TheExperiment();
    for (auto _ : state) {
        const auto located = tessaly::LocateChange(sequence, experiment.lanes, {}, {}, {});
        benchmark::DoNotOptimize(located.candidates.data());
    }
    state.counters["candidates"] = static_cast<double>(experiment.candidates.size());
}
BENCHMARK(BM_LocateFiveLanes)->Unit(benchmark::kMillisecond);

void BM_SitesOfTheFiveLanes(benchmark::State& state) {
    const tessaly::Sequence& sequence = tessaly::bench::BenchSequence();
    tessaly::PositionTable table;
    for (auto _ : state) {
        for (const char* site : kLaneSites) {
            tessaly::FindSites(site, sequence, table);
            benchmark::DoNotOptimize(table.entries.data());
        }
    }
}
BENCHMARK(BM_SitesOfTheFiveLanes)->Unit(benchmark::kMillisecond);

void BM_NextDigestOverRebase(benchmark::State& state) {
    const tessaly::Sequence& sequence = tessaly::bench::BenchSequence();
    ConditionsList catalogue;
    tessaly::ReadEnzymeList(std::string(TESSALY_EXAMPLES_DIR) + "/PATTERNS/REBASE.TXT", catalogue);
    const Experiment& experiment = TheExperiment();
    for (auto _ : state) {
        const auto ranked =
            tessaly::RankNextDigests(sequence, catalogue.entries, experiment.candidates, {}, {}, 5);
        benchmark::DoNotOptimize(ranked.data());
    }
}
BENCHMARK(BM_NextDigestOverRebase)->Unit(benchmark::kMillisecond);

}  // namespace
