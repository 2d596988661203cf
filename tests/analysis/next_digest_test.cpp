// SPDX-License-Identifier: GPL-3.0-or-later
// The next digest ranked for the change sought: with a known insert, the
// worst case of reading each entry's lane, exactly as Locate would, against
// simulating every true place with the plain model; under an insert of
// unknown letters, the chance that an entry cuts nothing in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "analysis/insert_site_odds.h"
#include "analysis/next_digest.h"
#include "analysis/site_finder.h"
#include "analysis/unknown_insert_ranking.h"
#include "support/change_oracle.h"
#include "support/oracles.h"

namespace tessaly {
namespace {

std::vector<int64_t> PlacesOf(const RegionList& candidates) {
    std::vector<int64_t> places;
    for (const Region& run : candidates) {
        for (int64_t x = run.First; x <= run.Last; ++x) {
            places.push_back(x);
        }
    }
    return places;
}

// The bands a gel of the fragments shows: each size once, none shorter
// than the smallest band.
std::vector<int64_t> PlainBandsShown(std::vector<int64_t> fragments, const BandReading& reading) {
    std::sort(fragments.begin(), fragments.end());
    fragments.erase(std::unique(fragments.begin(), fragments.end()), fragments.end());
    std::erase_if(fragments, [&](int64_t size) { return size < reading.smallest; });
    return fragments;
}

// For each true place and orientation, the lane's gel simulated with the
// plain model and the candidates the plain model of Locate leaves from
// it: the worst.
int64_t PlainKnownInsertWorstLeft(const std::string& site, const Sequence& sequence,
                                  const DigestOptions& digest, const RegionList& candidates,
                                  const std::string& insert, const BandReading& reading) {
    const std::vector<int64_t> places = PlacesOf(candidates);
    const auto d = static_cast<int64_t>(insert.size());
    const auto at = [&](int64_t x, const std::string& letters) {
        return testing::PlainChange{
            .kind = ChangeKind::Insertion, .place = x, .length = d, .inserted = letters};
    };
    const std::vector<std::string> ways = {insert, testing::PlainOtherStrand(insert)};
    int64_t worst = 0;
    for (const int64_t truth : places) {
        for (const std::string& letters : ways) {
            const ReadLane lane{
                site, PlainBandsShown(
                          testing::PlainMutantDigest(site, sequence, digest, at(truth, letters)),
                          reading)};
            const auto left = std::count_if(places.begin(), places.end(), [&](int64_t x) {
                return std::any_of(ways.begin(), ways.end(), [&](const std::string& other) {
                    return testing::PlainChangeExplains(sequence, {lane}, digest, reading,
                                                        at(x, other));
                });
            });
            worst = std::max<int64_t>(worst, left);
        }
    }
    return worst;
}

RegionList ApartRuns(std::mt19937& random, int32_t n) {
    RegionList apart;
    for (const Region& run : testing::RandomChain(random, n, 1 + random() % 3)) {
        if (apart.empty() || run.First > apart.back().Last + 1) {
            apart.push_back(run);
        }
    }
    return apart;
}

TEST(NextDigestTest, WithAKnownInsertTheWorstCaseIsWhatLocateLeavesOfEveryTruePlace) {
    std::mt19937 random(1844);
    for (int round = 0; round < 2000; ++round) {
        const Sequence sequence = testing::RandomBases(random, 8 + random() % 40);
        const auto n = static_cast<int32_t>(sequence.size());
        const DigestOptions digest = testing::kEveryDigest[random() % 4];
        const std::string site = testing::kShortSites[random() % std::size(testing::kShortSites)];
        const std::string insert = testing::RandomBases(random, 1 + random() % 12);
        const BandReading reading{.toleranceMillipercent = static_cast<int32_t>(random() % 15'000),
                                  .smallest = static_cast<int64_t>(random() % 12)};
        const RegionList candidates = ApartRuns(random, n);
        const int64_t total = static_cast<int64_t>(PlacesOf(candidates).size());
        const std::vector<EnzymeEntry> catalogue = {{"Only", site, "", "", false}};
        const auto ranked = RankNextDigests(sequence, catalogue, candidates, digest, reading, 1,
                                            {.search = ChangeSearch::InsertOf(insert)});
        const int64_t left = ranked.empty() ? total : ranked.front().left;
        ASSERT_EQ(left,
                  PlainKnownInsertWorstLeft(site, sequence, digest, candidates, insert, reading))
            << "round " << round << " " << sequence << " " << site << " insert " << insert;
    }
}

TEST(NextDigestTest, WithAKnownInsertOnlyTheOrientationsThatFitAreTrue) {
    // GAT at 50 and 150 halves the circle of 200; the insert holds GAT only
    // as written. Reversed it cuts nothing, and a place in either half
    // shows as a half grown by 63: every candidate stays.
    const Sequence sequence =
        testing::MarkedSequence(200, {{50, 'G'}, {52, 'T'}, {150, 'G'}, {152, 'T'}});
    const std::string insert = std::string(30, 'T') + "GAT" + std::string(30, 'T');
    const RegionList candidates{{20, 40}, {100, 120}};
    const std::vector<EnzymeEntry> catalogue = {{"Gat", "GAT", "", "", false}};
    const BandReading reading{.toleranceMillipercent = 1'000, .smallest = 5};
    const auto leftWith = [&](std::vector<Orientations> fits) {
        const auto ranked =
            RankNextDigests(sequence, catalogue, candidates, {}, reading, 1,
                            {.search = ChangeSearch::InsertOf(insert), .orientations = fits});
        return ranked.empty() ? int64_t{42} : ranked.front().left;
    };
    EXPECT_EQ(leftWith({}), 42);
    EXPECT_EQ(leftWith({{true, true}, {true, true}}), 42);
    // As written, the insert's cut moves with the place: only places whose
    // fragments blur into each other's stay together.
    EXPECT_LT(leftWith({{true, false}, {true, false}}), 10);
}

TEST(InsertSiteOddsTest, ExpectsTheSitesRandomLettersHold) {
    struct Case {
        std::string site;
        int64_t length;
        bool bothStrands;
        double expected;  // occurrences expected
    };
    const std::vector<Case> cases = {
        {"GATC", 1500, false, 1497.0 / 256},        // its own reverse complement
        {"GATC", 1500, true, 1497.0 / 256},         // one strand still
        {"GGTCTC", 1500, true, 2 * 1495.0 / 4096},  // both strands
        {"GGTCTC", 1500, false, 1495.0 / 4096},
        {"GTYRAC", 1000, true, 995.0 / 1024},  // Y and R a half each
        {"GCNNNNNNNGC", 500, false, 490.0 / 256},
        {"GAATTC", 5, true, 0.0},  // too short to hold it
        {"", 1000, true, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ChanceInsertHoldsNoSite(c.site, c.length, c.bothStrands), std::exp(-c.expected),
                    1e-12)
            << c.site << " " << c.length;
    }
}

TEST(NextDigestTest, UnderAnUnknownInsertAPlaceIsToldOnlyByItsHolderBandGone) {
    // Cuts of "C" at 10, 60 and 80: fragments of 50, 20 and 30 on a circle
    // of 100.
    const Sequence sequence = testing::MarkedSequence(100, {{10, 'C'}, {60, 'C'}, {80, 'C'}});
    PositionTable occurrences;
    FindSites("C", sequence, occurrences);
    const LaneCuts cuts(occurrences, 100, 1);
    const RegionList candidates{{20, 70}};  // 40 places in the 50, 11 in the 20
    struct Case {
        const char* what;
        BandReading reading;
        int64_t insertLength;
        int64_t left;
    };
    const std::vector<Case> cases = {
        {"each band goes", {.toleranceMillipercent = 5'000, .smallest = 10}, 100, 40},
        {"the 20 too short to show", {.toleranceMillipercent = 5'000, .smallest = 25}, 100, 51},
        {"the 20 blurs into the 30", {.toleranceMillipercent = 50'000, .smallest = 10}, 100, 51},
        {"the grown 50 runs where it ran", {.toleranceMillipercent = 5'000, .smallest = 10}, 2, 51},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WorstLeftBesideUncutInsert(cuts, candidates, c.reading, c.insertLength), c.left)
            << c.what;
    }
    // A 1,000-base insert all but surely holds some 250 "C"s, whose pieces
    // of a few bases run with no band: each holder's band still goes.
    EXPECT_EQ(ExpectedLeftBesideUnknownInsert(cuts, candidates, cases[0].reading, "C", 1000, false),
              40);
    // Pieces of some 50 bases may run with the 50's band: some of the other
    // places stay.
    const int64_t masked =
        ExpectedLeftBesideUnknownInsert(cuts, candidates, cases[0].reading, "CAG", 1000, false);
    EXPECT_GT(masked, 40);
    EXPECT_LT(masked, 51);
}

}  // namespace
}  // namespace tessaly
