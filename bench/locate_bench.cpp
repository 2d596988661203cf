// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a gel back on the 5,000,000-base sequence: the change located from
// five read lanes (a 10,000-base insertion, every band as the mutant's digest
// gives it), against searching the five lanes' sites alone; and the
// next digest ranked over the whole REBASE sample catalogue, against
// searching the catalogue's sites alone; and on the sample plasmid, the
// refusal of its gel with one band misread, against the Locate of the gel
// read right and against the refusal that named the lanes that disagree
// alone. Then the default search, the
// letters of an insert unknown, with five and twenty lanes of common
// enzymes read off a simulated gel, against the same lanes searched for
// insertions of the known length alone.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "analysis/change_locator.h"
#include "analysis/closest_change.h"
#include "analysis/next_digest.h"
#include "analysis/site_finder.h"
#include "bench_data.h"
#include "files/enzyme_list_file.h"
#include "support/change_oracle.h"
#include "support/made_mutants.h"
#include "support/sample_records.h"
#include "support/simulated_gel.h"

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
    tessaly::ChangeToNarrow narrowing;
};

const Experiment& TheExperiment() {
    static const Experiment experiment = [] {
        const tessaly::Sequence& sequence = tessaly::bench::BenchSequence();
        Experiment made;
        for (const char* site : kLaneSites) {
            made.lanes.push_back({site, MutantBands(site, sequence)});
        }
        const tessaly::LocatedChange located =
            tessaly::LocateChange(sequence, made.lanes, {}, {}, {});
        made.candidates = located.candidates;
        made.narrowing = tessaly::NarrowingOf({}, made.lanes, located);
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

// The sample gel on pBAD30 (DraI, AvaI and SspI of a 1,300-base insertion),
// as read, and with SspI's band of 1227 misread as 1500: no single change
// explains it, and the refusal names the lanes that disagree, the closest
// change and the band to move.
std::vector<ReadLane> SampleGel(int64_t sspIBand) {
    return {{"TTTAAA", {1900, 2450}},
            {"CYCGRG", {1150, 1950, 3100}},
            {"AATATT", {700, 780, 850, sspIBand, 2650}}};
}

const tessaly::Sequence& SamplePlasmid() {
    static const tessaly::Sequence letters =
        tessaly::testing::LoadSampleRecord(TESSALY_EXAMPLES_DIR "/SEQ", "PBAD30.SEQ").letters;
    return letters;
}

void BM_LocateSampleGel(benchmark::State& state) {
    const std::vector<ReadLane> lanes = SampleGel(1250);
    for (auto _ : state) {
        const auto located = tessaly::LocateChange(SamplePlasmid(), lanes, {}, {}, {});
        benchmark::DoNotOptimize(located.candidates.data());
    }
}
BENCHMARK(BM_LocateSampleGel)->Unit(benchmark::kMillisecond);

void BM_WhyNothingFitsSampleGel(benchmark::State& state) {
    const std::vector<ReadLane> lanes = SampleGel(1500);
    for (auto _ : state) {
        const auto findings = tessaly::FindWhyNothingFits(SamplePlasmid(), lanes, {}, {}, {});
        benchmark::DoNotOptimize(findings.disagreeing.data());
    }
}
BENCHMARK(BM_WhyNothingFitsSampleGel)->Unit(benchmark::kMillisecond);

// The same refusal as it was: the lanes that disagree alone.
void BM_DisagreeingSampleGel(benchmark::State& state) {
    const std::vector<ReadLane> lanes = SampleGel(1500);
    for (auto _ : state) {
        const auto disagreeing = tessaly::DisagreeingLanes(SamplePlasmid(), lanes, {}, {}, {});
        benchmark::DoNotOptimize(disagreeing.data());
    }
}
BENCHMARK(BM_DisagreeingSampleGel)->Unit(benchmark::kMillisecond);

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
        const auto ranked = tessaly::RankNextDigests(
            sequence, catalogue.entries, experiment.candidates, {}, {}, 5, experiment.narrowing);
        benchmark::DoNotOptimize(ranked.data());
    }
}
BENCHMARK(BM_NextDigestOverRebase)->Unit(benchmark::kMillisecond);

// A transposon of 1,500 bases in the common lanes' experiment.
constexpr int64_t kTransposon = 1'500;
// The gel shows fragments of 0 to 100,000 bp: a lane is read only when
// all its fragments lie within that window, so that none is missing.
constexpr int64_t kGelWindow = 100'000;

// The common enzymes' sites, in the order of COMMON.TXT, each once, whose
// fragments on the sequence all lie within the gel's window.
std::vector<std::string> CommonSitesTheGelShows(const tessaly::Sequence& sequence) {
    ConditionsList common;
    tessaly::ReadEnzymeList(std::string(TESSALY_EXAMPLES_DIR) + "/PATTERNS/COMMON.TXT", common);
    std::vector<std::string> sites;
    tessaly::PositionTable table;
    for (const tessaly::EnzymeEntry& entry : common.entries) {
        tessaly::FindSites(entry.site, sequence, table);
        int64_t longest = 0;
        for (int64_t i = 1; i <= table.Count(); ++i) {
            longest = std::max(longest, table[static_cast<std::size_t>(i) + 1] -
                                            table[static_cast<std::size_t>(i)]);
        }
        if (table.Count() > 0 && longest <= kGelWindow &&
            std::find(sites.begin(), sites.end(), entry.site) == sites.end()) {
            sites.push_back(entry.site);
        }
    }
    return sites;
}

// The mutant's digest of a site when kTransposon bases go in after kPlace:
// the occurrences that hold kPlace and the base after it are broken, those
// after it move on, and the inserted letters hold none of the site (what an
// insert of unknown letters may do, and what the insertion-only search
// assumes).
std::vector<int64_t> TransposonDigest(const std::string& site, const tessaly::Sequence& sequence) {
    tessaly::PositionTable table;
    tessaly::FindSites(site, sequence, table);
    const auto length = static_cast<int64_t>(site.size());
    std::vector<int64_t> cuts;
    for (int64_t i = 1; i <= table.Count(); ++i) {
        const int64_t start = table[static_cast<std::size_t>(i)];
        if (start > kPlace || start + length - 1 <= kPlace) {
            cuts.push_back(start > kPlace ? start + kTransposon : start);
        }
    }
    return tessaly::testing::PlainSizes(cuts, static_cast<int64_t>(sequence.size()) + kTransposon,
                                        false);
}

// The first `count` such lanes, each read off a gel as the bench reads one.
std::vector<ReadLane> ReadCommonLanes(std::size_t count) {
    const tessaly::Sequence& sequence = tessaly::bench::BenchSequence();
    std::vector<std::string> sites = CommonSitesTheGelShows(sequence);
    sites.resize(std::min(sites.size(), count));
    std::mt19937 random(1500);
    std::vector<ReadLane> lanes;
    for (const std::string& site : sites) {
        lanes.push_back(
            {site, tessaly::testing::SimulatedBands(TransposonDigest(site, sequence),
                                                    tessaly::testing::kBenchGel, random)});
    }
    return lanes;
}

// Made once for each count: the workload and its reference read the same.
const std::vector<ReadLane>& CommonLanes(std::size_t count) {
    static std::map<std::size_t, std::vector<ReadLane>> made;
    const auto [lanes, fresh] = made.try_emplace(count);
    if (fresh) {
        lanes->second = ReadCommonLanes(count);
    }
    return lanes->second;
}

void LocateCommonLanes(benchmark::State& state, const tessaly::ChangeSearch& search) {
    const tessaly::Sequence& sequence = tessaly::bench::BenchSequence();
    const std::vector<ReadLane>& lanes = CommonLanes(static_cast<std::size_t>(state.range(0)));
    std::size_t candidates = 0;
    for (auto _ : state) {
        const auto located = tessaly::LocateChange(sequence, lanes, {}, {}, search);
        candidates = located.candidates.size();
        benchmark::DoNotOptimize(located.candidates.data());
    }
    std::size_t bands = 0;
    for (const ReadLane& lane : lanes) {
        bands += lane.bands.size();
    }
    state.counters["lanes"] = static_cast<double>(lanes.size());
    state.counters["bands"] = static_cast<double>(bands);
    state.counters["candidates"] = static_cast<double>(candidates);
}

// The default search: any change, of any length, an insert's letters
// unknown.
void BM_LocateUnknownLetters(benchmark::State& state) {
    LocateCommonLanes(state, {});
}
BENCHMARK(BM_LocateUnknownLetters)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

// Its reference: the same lanes searched for insertions of the known
// length alone.
void BM_LocateInsertionOnly(benchmark::State& state) {
    LocateCommonLanes(state, tessaly::ChangeSearch::InsertionOf(kTransposon));
}
BENCHMARK(BM_LocateInsertionOnly)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
