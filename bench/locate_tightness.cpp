// SPDX-License-Identifier: GPL-3.0-or-later
// How tight locating is on simulated experiments: in each sample plasmid, an
// insertion of 500 to 3,000 bases at a random place; the lanes read are
// those the next-digest ranking picks from the commercial catalogue, one
// after another, each gel sized within the tolerance, with bands that run
// together merged and short ones lost. Prints the median candidate length,
// as a share of the molecule, after one, two and three lanes.
// Usage: locate_tightness EXAMPLES_FOLDER [TRIALS]

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "analysis/change_locator.h"
#include "analysis/next_digest.h"
#include "files/enzyme_list_file.h"
#include "files/sequence_loader.h"
#include "support/change_oracle.h"
#include "support/simulated_gel.h"

namespace {

using namespace tessaly;

constexpr std::size_t kLanes = 3;

int64_t Length(const RegionList& regions) {
    int64_t total = 0;
    for (const Region& region : regions) {
        total += int64_t{region.Last} - region.First + 1;
    }
    return total;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

bool Holds(const RegionList& regions, int64_t place) {
    return std::any_of(regions.begin(), regions.end(), [&](const Region& region) {
        return region.First <= place && place <= region.Last;
    });
}

// The candidate share after each lane of one experiment; `missed` counts an
// experiment whose true place is not among the candidates.
std::vector<double> OneExperiment(const Sequence& sequence, const ConditionsList& catalogue,
                                  std::mt19937& random, int& missed) {
    const auto n = static_cast<int64_t>(sequence.size());
    const BandReading reading;
    const testing::PlainChange change{
        .kind = ChangeKind::Insertion,
        .place = 1 + static_cast<int64_t>(random() % static_cast<uint64_t>(n)),
        .length = 500 + static_cast<int64_t>(random() % 2501)};
    std::vector<ReadLane> lanes;
    RegionList candidates{{1, static_cast<int32_t>(n)}};
    ChangeToNarrow narrowing;
    std::vector<double> shares;
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
        const auto next =
            RankNextDigests(sequence, catalogue.entries, candidates, {}, reading, 1, narrowing);
        if (!next.empty()) {
            const std::string& site = catalogue.entries[next.front().entryIndex].site;
            std::vector<int64_t> bands = testing::SimulatedBands(
                testing::PlainMutantDigest(site, sequence, {}, change), reading, random);
            if (!bands.empty()) {
                lanes.push_back({site, std::move(bands)});
                const LocatedChange located = LocateChange(sequence, lanes, {}, reading, {});
                candidates = located.candidates;
                narrowing = NarrowingOf({}, lanes, located);
            }
        }
        shares.push_back(100.0 * static_cast<double>(Length(candidates)) / static_cast<double>(n));
    }
    missed += Holds(candidates, change.place) ? 0 : 1;
    return shares;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: locate_tightness EXAMPLES_FOLDER [TRIALS]\n", stderr);
        return 2;
    }
    const std::string examples = argv[1];
    const int trials = argc > 2 ? std::stoi(argv[2]) : 100;
    ConditionsList catalogue;
    ReadEnzymeList(examples + "/PATTERNS/COMMERCIAL.TXT", catalogue);
    std::mt19937 random(2026);
    std::vector<std::vector<double>> all(kLanes);
    int missed = 0;
    std::puts("| plasmid | bases | trials | median candidates after 1 lane | 2 lanes | 3 lanes |");
    std::puts("|---|---|---|---|---|---|");
    for (const char* name : {"PBAD30.SEQ", "PPCP1.SEQ", "ADDGENE39296.SEQ"}) {
        Sequence sequence;
        NullProgressSink quiet;
        LoadSequence(examples + "/SEQ/" + name, sequence, quiet);
        std::vector<std::vector<double>> shares(kLanes);
        for (int trial = 0; trial < trials; ++trial) {
            const std::vector<double> experiment =
                OneExperiment(sequence, catalogue, random, missed);
            for (std::size_t lane = 0; lane < kLanes; ++lane) {
                shares[lane].push_back(experiment[lane]);
                all[lane].push_back(experiment[lane]);
            }
        }
        std::printf("| %s | %zu | %d | %.2f %% | %.2f %% | %.2f %% |\n", name, sequence.size(),
                    trials, Median(shares[0]), Median(shares[1]), Median(shares[2]));
    }
    std::printf("| all | | %d | %.2f %% | %.2f %% | %.2f %% |\n", 3 * trials, Median(all[0]),
                Median(all[1]), Median(all[2]));
    std::printf("\nThe true place was among the candidates in %d of %d experiments.\n",
                3 * trials - missed, 3 * trials);
    return missed == 0 ? 0 : 1;
}
