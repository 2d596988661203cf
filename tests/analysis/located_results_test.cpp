// SPDX-License-Identifier: GPL-3.0-or-later
// What a located change leads to: the windows written into the conditions
// list, and the digest that would narrow the candidates most, against
// trying every candidate place.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "analysis/change_locator.h"
#include "analysis/located_windows.h"
#include "analysis/next_digest.h"
#include "analysis/passing_fragments.h"
#include "analysis/site_finder.h"
#include "support/change_oracle.h"
#include "support/oracles.h"
#include "support/simulated_gel.h"

namespace tessaly {
namespace {

// Brute-force models, which visit every candidate place or rebuild the whole map, are compared
// here with the ranking of further digests and with the windows derived from a located change. For
// the ranking, each position is given the size of its fragment, and two places count as alike when
// those sizes read as one band. For the windows, simulated bands of a known change go through
// LocateChange, its findings through LocatedConditions, and the resulting list into a plain map.
// The random tests seed their generators with constants, and their failure messages name the
// round.
LaneCuts CutsOf(const std::string& site, const Sequence& sequence, const DigestOptions& digest) {
    PositionTable occurrences;
    FindSites(site, sequence, nullptr, occurrences, digest);
    return {occurrences, static_cast<int64_t>(sequence.size()), static_cast<int64_t>(site.size())};
}

// The fragment holding each position, the long way round: 0 for none.
std::vector<int64_t> PlainHolderSizes(const std::string& site, const Sequence& sequence,
                                      const DigestOptions& digest) {
    const auto n = static_cast<int64_t>(sequence.size());
    const std::vector<int64_t> sizes =
        testing::PlainSizes(testing::PlainDigestSites(site, sequence, digest), n, digest.linear);
    std::vector<int64_t> cuts = testing::PlainDigestSites(site, sequence, digest);
    // The ends of a line act as cuts, so every position falls between two neighbours in the list.
    // With n = 100 and cuts at 10 and 60 the list becomes 1, 10, 60, 101, giving sizes 9, 50 and
    // 41. A real cut at 1 would appear twice, hence the removal of duplicates.
    if (digest.linear) {
        cuts.push_back(1);
        cuts.push_back(n + 1);
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    }
    // Positions count from 1, so slot 0 is only padding. On a circle without cuts the loop below
    // never runs and every size stays 0.
    std::vector<int64_t> holder(static_cast<std::size_t>(n + 1), 0);
    for (int64_t x = 1; x <= n && !cuts.empty(); ++x) {
        // On a circle, a place before the first cut or from the last cut on keeps this size: cuts
        // at 10 and 60 of 100 bases give 10 + 100 - 60 = 50. A single cut gives n. On a line the
        // inner loop always replaces it.
        int64_t size = cuts.front() + n - cuts.back();  // across the origin
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
            // The position of a cut belongs to the fragment that starts there, not to the one that
            // ends there.
            if (cuts[i] <= x && x < cuts[i + 1]) {
                size = cuts[i + 1] - cuts[i];
            }
        }
        holder[static_cast<std::size_t>(x)] = size;
    }
    return holder;
}

// Whatever place is true, the places its lane cannot be told from: the
// worst over the candidates, trying every pair.
int64_t PlainWorstLeft(const std::string& site, const Sequence& sequence,
                       const DigestOptions& digest, const RegionList& candidates,
                       const BandReading& reading) {
    const std::vector<int64_t> holder = PlainHolderSizes(site, sequence, digest);
    std::vector<int64_t> places;
    std::vector<int64_t> holders;
    // Runs must not overlap, or a shared place would be counted twice.
    for (const Region& run : candidates) {
        for (int64_t x = run.First; x <= run.Last; ++x) {
            places.push_back(x);
        }
    }
    // Holders of one size are one lane's worth; a holder is told by its
    // position only through its size.
    int64_t worst = 0;
    // Each place in turn is taken as the true one, and the count includes that place itself, so
    // the result compares directly with a number of candidates.
    for (const int64_t x : places) {
        int64_t left = 0;
        for (const int64_t other : places) {
            const int64_t a = holder[static_cast<std::size_t>(x)];
            const int64_t b = holder[static_cast<std::size_t>(other)];
            // Asking BandHolds both ways makes the comparison symmetric, whichever size is taken
            // as the band. Two fragments both below the smallest band leave the same empty gel,
            // and a size of 0 tells nothing apart.
            const bool same = a == 0 || b == 0 || BandHolds(a, b, reading) ||
                              BandHolds(b, a, reading) ||
                              (a < reading.smallest && b < reading.smallest);
            left += same ? 1 : 0;
        }
        worst = std::max(worst, left);
    }
    return worst;
}

TEST(NextDigestTest, TheWorstCaseLeftAgreesWithTryingEveryCandidatePlace) {
    std::mt19937 random(31);
    for (int round = 0; round < 1500; ++round) {
        const Sequence sequence = testing::RandomBases(random, 10 + random() % 150);
        const auto n = static_cast<int32_t>(sequence.size());
        const DigestOptions digest = testing::kEveryDigest[random() % 4];
        const std::string site = testing::kShortSites[random() % std::size(testing::kShortSites)];
        // Tolerances stay below 20 percent, and the smallest band below 20 bases, so that on
        // sequences of 10 to 159 bases some fragments can go unseen.
        const BandReading reading{.toleranceMillipercent = static_cast<int32_t>(random() % 20'000),
                                  .smallest = static_cast<int64_t>(random() % 20)};
        RegionList candidates = testing::RandomChain(random, n, 1 + random() % 4);
        // Keeps a run only if at least one position separates it from the last one kept. After
        // 3..8, a run starting at 9 is dropped and one starting at 10 stays.
        RegionList apart;
        for (const Region& run : candidates) {
            if (apart.empty() || run.First > apart.back().Last + 1) {
                apart.push_back(run);
            }
        }
        ASSERT_EQ(WorstCandidatesLeft(CutsOf(site, sequence, digest), apart, reading),
                  PlainWorstLeft(site, sequence, digest, apart, reading))
            << "round " << round << " " << sequence << " " << site;
    }
}

TEST(NextDigestTest, RanksTheEntriesThatLeaveLeastAndLeavesOutThoseThatTellNothing) {
    // Cuts of "C" at 10 and 60 split 100 bases into 50 and 50, whose lanes
    // look alike: no help. "G" at 20 and 30 splits 10 from 90.
    const Sequence sequence =
        testing::MarkedSequence(100, {{10, 'C'}, {60, 'C'}, {20, 'G'}, {30, 'G'}, {90, 'T'}});
    const std::vector<EnzymeEntry> catalogue = {{"Cee", "C", "", "", false},
                                                {"Gee", "G", "", "", false},
                                                {"Tee", "T", "", "", false},
                                                {"Also Gee", "G", "", "", false}};
    const BandReading reading{.toleranceMillipercent = 5'000, .smallest = 5};
    // These are 36 places, which Gee splits into 10 and 26.
    const RegionList candidates{{5, 40}};
    // A base change shows as the fragment holding it changing.
    const ChangeToNarrow baseChange{
        .search = {.insertions = false, .deletions = false, .baseChanges = true}};
    // A result names its entry by index in the catalogue, so the expected 1 is Gee, and 26 is the
    // larger of its two groups.
    const std::vector<NextDigest> ranked =
        RankNextDigests(sequence, catalogue, candidates, {}, reading, 5, baseChange);
    // Gee: 20..29 (10 places) in the fragment of 10, the rest (26) in 90.
    // Cee: 10..40 in 50, 5..9 in the other 50: alike. Tee cuts once.
    const SizeSpan holders{.low = 10, .high = 90};
    // "Also Gee" has Gee's site: Gee stands for both.
    EXPECT_EQ(ranked, (std::vector<NextDigest>{{1, 26, holders}}));
    // A limit of zero asks for no entries; it does not mean unlimited.
    EXPECT_TRUE(
        RankNextDigests(sequence, catalogue, candidates, {}, reading, 0, baseChange).empty());
}

TEST(LocatedWindowsTest, EveryWindowPassesEveryFragmentItsExplanationsChanged) {
    static constexpr const char* kSites[] = {"GATC", "AGCT", "CCGG", "GAATTC", "ACGT", "TGCA"};
    std::mt19937 random(5);
    for (int round = 0; round < 400; ++round) {
        const Sequence sequence = testing::RandomBases(random, 300 + random() % 1500);
        const DigestOptions digest = testing::kEveryDigest[random() % 4];
        const BandReading reading{.toleranceMillipercent = 5'000, .smallest = 50};
        // Length and letter are drawn for either kind of change, which keeps the sequence of
        // random draws the same whichever kind comes up.
        const testing::PlainChange change{
            .kind = random() % 2 == 0 ? ChangeKind::Insertion : ChangeKind::BaseChange,
            .place = 1 + static_cast<int64_t>(random() % sequence.size()),
            .length = 1 + static_cast<int64_t>(random() % 800),
            .letter = "ACGT"[random() % 4]};
        // Replacing a base by itself changes nothing, so there would be no change to locate.
        // Places count from 1, hence the index one lower.
        if (change.kind == ChangeKind::BaseChange &&
            sequence[static_cast<std::size_t>(change.place - 1)] == change.letter) {
            continue;
        }
        ConditionsList conditions;
        std::vector<ReadLane> lanes;
        // Ties each lane to its entry in the conditions, since the two drift apart once a digest
        // shows no band. If E1 shows none, lanes 0 and 1 belong to entries 0 and 2.
        std::vector<std::size_t> entries;
        for (int lane = 0; lane < 3; ++lane) {
            const std::string site = kSites[random() % std::size(kSites)];
            conditions.entries.push_back({"E" + std::to_string(lane), site, "0", "0", true});
            std::vector<int64_t> bands = testing::SimulatedBands(
                testing::PlainMutantDigest(site, sequence, digest, change), reading, random);
            // An entry without bands stays in the conditions but gives no lane to read.
            if (!bands.empty()) {
                lanes.push_back({site, std::move(bands)});
                entries.push_back(conditions.entries.size() - 1);
            }
        }
        const LocatedChange located = LocateChange(sequence, lanes, digest, reading, {});
        const ConditionsList derived = LocatedConditions(conditions, entries, located);
        for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
            const EnzymeEntry& entry = derived.entries[entries[lane]];
            const LaneFinding& finding = located.lanes[lane];
            // An entry is ticked only when its lane shows a change: the unchanged sequence must
            // fail to explain the bands, and a touched fragment must be known.
            EXPECT_EQ(entry.checked, !finding.unchangedExplains && finding.touched.has_value());
            if (!entry.checked) {
                continue;
            }
            const SizeWindow window = ReadSizeWindow(entry);
            // The window has to admit the changed sizes of every explanation, not just those of
            // the simulated change, because the lane alone cannot say which one is true.
            for (const LaneExplanation& explanation : finding.explanations) {
                for (const int64_t size : explanation.changed) {
                    EXPECT_TRUE(window.Passes(size)) << "round " << round << " " << size;
                }
            }
        }
        // The map on the derived windows holds every candidate.
        const RegionList map = testing::PlainBuildRegions(sequence, derived, digest);
        for (const Region& run : located.candidates) {
            for (int32_t x = run.First; x <= run.Last; ++x) {
                // Regions include both of their ends, so a candidate on a boundary counts as held.
                const bool onMap = std::any_of(map.begin(), map.end(), [&](const Region& r) {
                    return r.First <= x && x <= r.Last;
                });
                // Without a ticked entry no derived window is in force, so the map is not required
                // to hold the candidates.
                const bool anyChecked = std::any_of(derived.entries.begin(), derived.entries.end(),
                                                    [](const EnzymeEntry& e) { return e.checked; });
                ASSERT_TRUE(onMap || !anyChecked) << "round " << round << " place " << x;
            }
        }
    }
}

TEST(LocatedWindowsTest, WhatTheMapAddsBeyondTheCandidates) {
    // The first two map runs share position 10 and together span 1..30. Taking out 3..12 and
    // 20..25 leaves 1..2, 13..19 and 26..30, while 50..60 meets no candidate and stays whole.
    EXPECT_EQ(BeyondCandidates({{1, 10}, {10, 30}, {50, 60}}, {{3, 12}, {20, 25}}),
              (RegionList{{1, 2}, {13, 19}, {26, 30}, {50, 60}}));
    // A run lying wholly inside the candidates leaves nothing, and an empty map has nothing to
    // add.
    EXPECT_EQ(BeyondCandidates({{5, 9}}, {{1, 20}}), RegionList{});
    EXPECT_EQ(BeyondCandidates({}, {{1, 20}}), RegionList{});
}

}  // namespace
}  // namespace tessaly
