// SPDX-License-Identifier: GPL-3.0-or-later
// Where one change can lie, from the bands read off a gel: against the plain
// model that tries every place and change, and on simulated experiments,
// where the true place must always be among the candidates.
#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <vector>

#include "analysis/change_locator.h"
#include "support/change_oracle.h"
#include "support/oracles.h"
#include "support/simulated_gel.h"

namespace tessaly {
namespace {

using testing::PlainChange;

bool Holds(const RegionList& regions, int64_t position) {
    return std::any_of(regions.begin(), regions.end(), [&](const Region& region) {
        return region.First <= position && position <= region.Last;
    });
}

// Two cuts of a one-letter site at 20 and 50 on a circle of 100: fragments
// of 30 and 70.
const Sequence kTwoCuts = testing::MarkedSequence(100, {{20, 'G'}, {50, 'G'}});

TEST(ChangeLocatorTest, AnInsertionIsPlacedInTheFragmentThatGrew) {
    const std::vector<ReadLane> lanes{{"G", {30, 90}}};
    const LocatedChange located =
        LocateChange(kTwoCuts, lanes, {}, {.toleranceMillipercent = 7'000, .smallest = 10}, {});
    // After 50..100 or 1..19 the fragment of 70 holds the insertion.
    EXPECT_EQ(located.candidates, (RegionList{{1, 19}, {50, 100}}));
    ASSERT_EQ(located.lanes.size(), 1U);
    const LaneFinding& lane = located.lanes[0];
    EXPECT_FALSE(lane.unchangedExplains);
    // 90 holds 85..96, so 70 grew by 15..26; or the insert holds G sites.
    const LaneExplanation grown{
        .kind = ChangeKind::Insertion, .changed = {70}, .band = 90, .sizeLow = 15, .sizeHigh = 26};
    EXPECT_NE(std::find(lane.explanations.begin(), lane.explanations.end(), grown),
              lane.explanations.end());
    for (const LaneExplanation& explanation : lane.explanations) {
        EXPECT_EQ(explanation.changed, (std::vector<int64_t>{70}));
        EXPECT_TRUE(explanation.band || !explanation.junctionBands.empty());
    }
    ASSERT_TRUE(lane.touched);
    EXPECT_EQ(lane.touched->low, 70);
    EXPECT_EQ(lane.touched->high, 70);
}

TEST(ChangeLocatorTest, AKnownLengthMustFitEveryLane) {
    const BandReading reading{.toleranceMillipercent = 7'000, .smallest = 10};
    const std::vector<ReadLane> lanes{{"G", {30, 90}}};
    EXPECT_EQ(LocateChange(kTwoCuts, lanes, {}, reading, ChangeSearch::InsertionOf(20)).candidates,
              (RegionList{{1, 19}, {50, 100}}));
    // One base more cannot grow 70 into 90, nor can the junction fragments
    // of an insert that holds a G, 71 bases between them, go to 30 and 90.
    EXPECT_TRUE(LocateChange(kTwoCuts, lanes, {}, reading, ChangeSearch::InsertionOf(1))
                    .candidates.empty());
    EXPECT_TRUE(LocateChange(kTwoCuts, lanes, {}, reading, ChangeSearch::DeletionOf(20))
                    .candidates.empty());
}

TEST(ChangeLocatorTest, ALostSiteIsPlacedOnItsOccurrence) {
    // One band of 100: the site at 20 or the one at 50 is gone. Any change
    // at either does it; an insertion or deletion must also keep the circle
    // near 100 long.
    const std::vector<ReadLane> lanes{{"G", {100}}};
    const LocatedChange located = LocateChange(
        kTwoCuts, lanes, {}, {.toleranceMillipercent = 0, .smallest = 10}, ChangeSearch{});
    EXPECT_EQ(located.candidates, (RegionList{{20, 20}, {50, 50}}));
}

TEST(ChangeLocatorTest, ADeletionWhoseJoinMakesASiteCutsThere) {
    // EcoRI at 501 and 2001 of a circle of 3000; deleting 1001..1300 joins
    // the G at 1000 to the AATTC at 1301: a site made at the join, cutting
    // at 1000 what is left of the fragment of 1500 into 499 and 701.
    std::mt19937 random(33);
    Sequence sequence = testing::RandomBases(random, 3000);
    for (std::size_t at = 0; at + 6 <= sequence.size(); ++at) {
        if (sequence.compare(at, 6, "GAATTC") == 0) {
            sequence[at] = 'C';
        }
    }
    sequence.replace(500, 6, "GAATTC");
    sequence.replace(2000, 6, "GAATTC");
    sequence[999] = 'G';
    sequence.replace(1300, 5, "AATTC");
    const PlainChange change{.kind = ChangeKind::Deletion, .place = 1001, .length = 300};
    const std::vector<int64_t> mutant = testing::PlainMutantDigest("GAATTC", sequence, {}, change);
    ASSERT_EQ(mutant.size(), 3U);
    const std::vector<ReadLane> lanes{{"GAATTC", mutant}};
    const LocatedChange located =
        LocateChange(sequence, lanes, {}, {}, ChangeSearch::DeletionOf(300));
    EXPECT_TRUE(Holds(located.candidates, 1001));
    const std::vector<LaneExplanation>& explanations = located.lanes[0].explanations;
    EXPECT_TRUE(std::any_of(explanations.begin(), explanations.end(),
                            [](const LaneExplanation& explanation) {
                                return explanation.changed == std::vector<int64_t>{1500} &&
                                       explanation.formed == std::vector<int64_t>{499, 701};
                            }));
}

TEST(ChangeLocatorTest, BandsNoSingleChangeExplainsLeaveNoCandidate) {
    // Fragments of 30 and 70 would show: no change leaves three of 10.
    const std::vector<ReadLane> lanes{{"G", {30, 70}}, {"G", {10, 10, 10}}};
    EXPECT_TRUE(LocateChange(kTwoCuts, lanes, {}, {.toleranceMillipercent = 0, .smallest = 10}, {})
                    .candidates.empty());
}

// A change drawn at random: any kind, or the kind and length searched for.
PlainChange RandomChange(const Sequence& sequence, const DigestOptions& digest,
                         const ChangeSearch& search, std::mt19937& random) {
    const auto n = static_cast<int64_t>(sequence.size());
    PlainChange change{.place = 1 + static_cast<int64_t>(random() % static_cast<uint64_t>(n))};
    const int kind = search.size ? (search.insertions ? 0 : 1) : static_cast<int>(random() % 3);
    change.kind = kind == 0 ? ChangeKind::Insertion
                            : (kind == 1 ? ChangeKind::Deletion : ChangeKind::BaseChange);
    const int64_t longest = change.kind == ChangeKind::Deletion
                                ? (digest.linear ? std::min(n - 1, n - change.place + 1) : n - 1)
                                : n;
    change.length = search.size
                        ? *search.size
                        : 1 + static_cast<int64_t>(random() % static_cast<uint64_t>(longest));
    if (change.kind == ChangeKind::Deletion && digest.linear &&
        change.place + change.length - 1 > n) {
        change.place =
            1 + static_cast<int64_t>(random() % static_cast<uint64_t>(n - change.length + 1));
    }
    do {
        change.letter = "ACGT"[random() % 4];
    } while (change.letter == sequence[static_cast<std::size_t>(change.place - 1)]);
    return change;
}

// A search for deletions and base changes, or a deletion of one length.
// Insertions, whose plain model tries every cut the entry may make in the
// insert, are left to a test of their own on smaller molecules.
ChangeSearch RandomSearch(int64_t n, std::mt19937& random) {
    const int64_t length = 1 + static_cast<int64_t>(random() % static_cast<uint64_t>(n - 1));
    if (random() % 3 == 0) {
        return ChangeSearch::DeletionOf(length);
    }
    return {.insertions = false, .deletions = true, .baseChanges = true};
}

// An insertion of unknown letters, of unknown length or of one.
ChangeSearch RandomInsertionSearch(int64_t n, std::mt19937& random) {
    if (random() % 2 == 0) {
        return ChangeSearch::InsertionOf(1 + static_cast<int64_t>(random() % n));
    }
    return {.insertions = true, .deletions = false, .baseChanges = false};
}

// Bands for a lane: mostly from the digest of a simulated change, else from
// the unchanged digest, else made up.
std::vector<int64_t> SomeBands(const std::string& site, const Sequence& sequence,
                               const DigestOptions& digest, const PlainChange& change,
                               const BandReading& reading, std::mt19937& random) {
    switch (random() % 5) {
        case 0: {
            std::vector<int64_t> bands(1 + random() % 3);
            for (int64_t& band : bands) {
                band = 1 + static_cast<int64_t>(random() % 40);
            }
            return bands;
        }
        case 1:
            return testing::SimulatedBands(
                testing::PlainSizes(testing::PlainDigestSites(site, sequence, digest),
                                    static_cast<int64_t>(sequence.size()), digest.linear),
                reading, random);
        default:
            return testing::SimulatedBands(
                testing::PlainMutantDigest(site, sequence, digest, change), reading, random);
    }
}

// One to `most` lanes of sites drawn from `sites`, each with some bands.
std::vector<ReadLane> SomeLanes(std::span<const char* const> sites, std::size_t most,
                                const Sequence& sequence, const DigestOptions& digest,
                                const PlainChange& change, const BandReading& reading,
                                std::mt19937& random) {
    std::vector<ReadLane> lanes;
    for (std::size_t count = 1 + random() % most; count > 0; --count) {
        const std::string site = sites[random() % sites.size()];
        std::vector<int64_t> bands = SomeBands(site, sequence, digest, change, reading, random);
        if (!bands.empty()) {
            lanes.push_back({site, std::move(bands)});
        }
    }
    return lanes;
}

// The search's candidates against the plain model's; `found` counts the
// cases with some candidate.
::testing::AssertionResult AgreesWithThePlainModel(const Sequence& sequence,
                                                   const std::vector<ReadLane>& lanes,
                                                   const DigestOptions& digest,
                                                   const BandReading& reading,
                                                   const ChangeSearch& search, int& found) {
    const RegionList expected = testing::PlainCandidates(sequence, lanes, digest, reading, search);
    found += expected.empty() ? 0 : 1;
    if (LocateChange(sequence, lanes, digest, reading, search).candidates == expected) {
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << sequence << " linear " << digest.linear << " both " << digest.bothStrands
            << " tolerance " << reading.toleranceMillipercent << " smallest " << reading.smallest
            << " search " << search.insertions << search.deletions << search.baseChanges << " size "
            << search.size.value_or(0) << "; lanes";
    for (const ReadLane& lane : lanes) {
        failure << " " << lane.site << ":";
        for (const int64_t band : lane.bands) {
            failure << " " << band;
        }
    }
    failure << "; expected";
    for (const Region& region : expected) {
        failure << " " << region.First << ".." << region.Last;
    }
    failure << "; found";
    for (const Region& region : LocateChange(sequence, lanes, digest, reading, search).candidates) {
        failure << " " << region.First << ".." << region.Last;
    }
    return failure;
}

TEST(ChangeLocatorTest, AgreesWithThePlainModelOnSmallMolecules) {
    std::mt19937 random(2020);
    int found = 0;
    for (int round = 0; round < 5000; ++round) {
        const Sequence sequence = testing::RandomBases(random, 4 + random() % 27);
        const auto n = static_cast<int64_t>(sequence.size());
        const DigestOptions digest = testing::kEveryDigest[random() % 4];
        const BandReading reading{.toleranceMillipercent = static_cast<int32_t>(random() % 15'000),
                                  .smallest = 1 + static_cast<int64_t>(random() % 6)};
        const ChangeSearch search = RandomSearch(n, random);
        const PlainChange change = RandomChange(sequence, digest, search, random);
        const std::vector<ReadLane> lanes =
            SomeLanes(testing::kShortSites, 3, sequence, digest, change, reading, random);
        if (!lanes.empty()) {
            ASSERT_TRUE(AgreesWithThePlainModel(sequence, lanes, digest, reading, search, found))
                << "round " << round;
        }
    }
    EXPECT_GT(found, 300);
}

TEST(ChangeLocatorTest, AnInsertOfUnknownLettersIsCutAsThePlainModelCutsIt) {
    std::mt19937 random(4711);
    int found = 0;
    for (int round = 0; round < 300; ++round) {
        const Sequence sequence = testing::RandomBases(random, 4 + random() % 9);
        const auto n = static_cast<int64_t>(sequence.size());
        const DigestOptions digest = testing::kEveryDigest[random() % 4];
        const BandReading reading{.toleranceMillipercent = static_cast<int32_t>(random() % 15'000),
                                  .smallest = 1 + static_cast<int64_t>(random() % 6)};
        const ChangeSearch search = RandomInsertionSearch(n, random);
        PlainChange change = RandomChange(sequence, digest, ChangeSearch::InsertionOf(1), random);
        change.length = search.size.value_or(1 + static_cast<int64_t>(random() % n));
        if (random() % 2 == 0) {
            // Bands from an insert whose letters hold sites, as real ones do.
            change.inserted = testing::RandomBases(random, static_cast<std::size_t>(change.length));
        }
        const std::vector<ReadLane> lanes =
            SomeLanes(testing::kShortSites, 2, sequence, digest, change, reading, random);
        if (!lanes.empty()) {
            ASSERT_TRUE(AgreesWithThePlainModel(sequence, lanes, digest, reading, search, found))
                << "round " << round;
        }
    }
    EXPECT_GT(found, 60);
}

TEST(ChangeLocatorTest, AgreesWithThePlainModelForLongerSitesOnRepetitiveMolecules) {
    // Over two letters mostly, sites of four letters and more occur, and
    // occur one letter off, often: the windows a base change can make or
    // break are found from their halves.
    static constexpr const char* kLongerSites[] = {"GAGA",  "AGGA",  "GANGA",
                                                   "GGAAG", "RGAGY", "AGGAGA"};
    std::mt19937 random(404);
    int found = 0;
    for (int round = 0; round < 1500; ++round) {
        Sequence sequence(8 + random() % 33, 'A');
        for (char& letter : sequence) {
            letter = "AGAGAGCT"[random() % 8];
        }
        const DigestOptions digest = testing::kEveryDigest[random() % 4];
        const BandReading reading{.toleranceMillipercent = static_cast<int32_t>(random() % 10'000),
                                  .smallest = 1 + static_cast<int64_t>(random() % 4)};
        const ChangeSearch search{
            .insertions = false, .deletions = random() % 2 == 0, .baseChanges = true, .size = {}};
        PlainChange change = RandomChange(sequence, digest, {}, random);
        change.kind = ChangeKind::BaseChange;
        const std::vector<ReadLane> lanes =
            SomeLanes(kLongerSites, 2, sequence, digest, change, reading, random);
        if (!lanes.empty()) {
            ASSERT_TRUE(AgreesWithThePlainModel(sequence, lanes, digest, reading, search, found))
                << "round " << round;
        }
    }
    EXPECT_GT(found, 200);
}

TEST(ChangeLocatorTest, ABandOfNoSizeHoldsNothingNotEvenTheNoFragmentOfALinearEnd) {
    // A deletion from base 1 up to the site at 13 leaves the line starting
    // with a cut: no fragment before it, which a band of 0 bp must not be
    // taken to hold.
    const Sequence sequence = "GATCCATTGACGGATCAAGCTTGACCTAGGATACGTTGCAGGATCCAATGCAT";
    const BandReading reading{.toleranceMillipercent = 7'000, .smallest = 5};
    const std::vector<std::vector<int64_t>> laneBands = {{12, 30, 0}, {0}, {0, 53}, {-3, 12, 30}};
    for (const std::vector<int64_t>& bands : laneBands) {
        const std::vector<ReadLane> lanes{{"GATC", bands}};
        for (const DigestOptions& digest : testing::kEveryDigest) {
            const ChangeSearch search{.insertions = false};
            EXPECT_EQ(LocateChange(sequence, lanes, digest, reading, search).candidates,
                      testing::PlainCandidates(sequence, lanes, digest, reading, search))
                << bands.size() << " bands, linear " << digest.linear;
        }
    }
}

// Per place: which ways round the known insert fits there, the long way.
Orientations PlainOrientationsAt(const Sequence& sequence, int64_t x,
                                 const std::vector<ReadLane>& lanes, const DigestOptions& digest,
                                 const BandReading& reading, const std::string& insert) {
    Orientations fits;
    PlainChange change{.kind = ChangeKind::Insertion,
                       .place = x,
                       .length = static_cast<int64_t>(insert.size()),
                       .inserted = insert};
    fits.asWritten = testing::PlainChangeExplains(sequence, lanes, digest, reading, change);
    change.inserted = testing::PlainOtherStrand(insert);
    fits.reversed = testing::PlainChangeExplains(sequence, lanes, digest, reading, change);
    return fits;
}

TEST(ChangeLocatorTest, AKnownInsertIsTriedBothWaysRoundAsThePlainModelTriesIt) {
    std::mt19937 random(3303);
    int found = 0;
    for (int round = 0; round < 3000; ++round) {
        const Sequence sequence = testing::RandomBases(random, 4 + random() % 27);
        const DigestOptions digest = testing::kEveryDigest[random() % 4];
        const BandReading reading{.toleranceMillipercent = static_cast<int32_t>(random() % 15'000),
                                  .smallest = 1 + static_cast<int64_t>(random() % 6)};
        const std::string insert = testing::RandomBases(random, 1 + random() % 12);
        PlainChange change{
            .kind = ChangeKind::Insertion,
            .place = 1 + static_cast<int64_t>(random() % sequence.size()),
            .length = static_cast<int64_t>(insert.size()),
            .inserted = random() % 2 == 0 ? insert : testing::PlainOtherStrand(insert)};
        const std::vector<ReadLane> lanes =
            SomeLanes(testing::kShortSites, 3, sequence, digest, change, reading, random);
        if (lanes.empty()) {
            continue;
        }
        const ChangeSearch search = ChangeSearch::InsertOf(insert);
        ASSERT_TRUE(AgreesWithThePlainModel(sequence, lanes, digest, reading, search, found))
            << "round " << round;
        const LocatedChange located = LocateChange(sequence, lanes, digest, reading, search);
        ASSERT_EQ(located.orientations.size(), located.candidates.size()) << "round " << round;
        for (std::size_t i = 0; i < located.candidates.size(); ++i) {
            Orientations plain;
            for (int64_t x = located.candidates[i].First; x <= located.candidates[i].Last; ++x) {
                const Orientations at =
                    PlainOrientationsAt(sequence, x, lanes, digest, reading, insert);
                plain.asWritten = plain.asWritten || at.asWritten;
                plain.reversed = plain.reversed || at.reversed;
            }
            ASSERT_EQ(located.orientations[i], plain) << "round " << round;
        }
    }
    EXPECT_GT(found, 300);
}

TEST(ChangeLocatorTest, AKnownInsertThatHoldsSitesIsPlacedAndTurned) {
    // EcoRI at 1001 and 3001 of a circle of 5000; an insert holding one
    // EcoRI site 200 bases into its 1000, put in after 2000 reversed.
    std::mt19937 random(12);
    const auto withoutEcoRI = [&](std::size_t length) {
        Sequence letters = testing::RandomBases(random, length);
        for (std::size_t at = 0; at + 6 <= letters.size(); ++at) {
            if (letters.compare(at, 6, "GAATTC") == 0) {
                letters[at] = 'C';
            }
        }
        return letters;
    };
    Sequence sequence = withoutEcoRI(5000);
    sequence.replace(1000, 6, "GAATTC");
    sequence.replace(3000, 6, "GAATTC");
    std::string insert = withoutEcoRI(1000);
    insert.replace(200, 6, "GAATTC");
    const PlainChange change{.kind = ChangeKind::Insertion,
                             .place = 2000,
                             .length = 1000,
                             .inserted = testing::PlainOtherStrand(insert)};
    const std::vector<ReadLane> lanes{
        {"GAATTC", testing::PlainMutantDigest("GAATTC", sequence, {}, change)}};
    const LocatedChange located = LocateChange(sequence, lanes, {}, {.toleranceMillipercent = 0},
                                               ChangeSearch::InsertOf(insert));
    ASSERT_EQ(located.candidates.size(), located.orientations.size());
    for (std::size_t i = 0; i < located.candidates.size(); ++i) {
        if (located.candidates[i].First <= 2000 && 2000 <= located.candidates[i].Last) {
            EXPECT_TRUE(located.orientations[i].reversed);
            return;
        }
    }
    ADD_FAILURE() << "the true place is not a candidate";
}

// The size of the fragment of the unchanged digest that holds `place`.
int64_t HolderSize(const std::string& site, const Sequence& sequence, const DigestOptions& digest,
                   int64_t place) {
    const auto n = static_cast<int64_t>(sequence.size());
    std::vector<int64_t> cuts = testing::PlainDigestSites(site, sequence, digest);
    if (digest.linear) {
        cuts.push_back(1);
        cuts.push_back(n + 1);
        std::sort(cuts.begin(), cuts.end());
    }
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        if (cuts[i] <= place && place < cuts[i + 1]) {
            return cuts[i + 1] - cuts[i];
        }
    }
    return cuts.empty() ? 0 : cuts.front() + n - cuts.back();  // across the origin
}

TEST(ChangeLocatorTest, TheTruePlaceIsAlwaysACandidateOfASimulatedExperiment) {
    static constexpr const char* kSites[] = {"GATC",   "AGCT", "CCGG", "GAATTC",
                                             "GGATCC", "ACGT", "TGCA", "GCNGC"};
    std::mt19937 random(17);
    for (int round = 0; round < 2500; ++round) {
        const Sequence sequence = testing::RandomBases(random, 200 + random() % 1800);
        const auto n = static_cast<int64_t>(sequence.size());
        const DigestOptions digest = testing::kEveryDigest[random() % 4];
        const BandReading reading{
            .toleranceMillipercent = static_cast<int32_t>(1'000 + random() % 9'000),
            .smallest = 10 + static_cast<int64_t>(random() % 120)};
        const int64_t length = 1 + static_cast<int64_t>(random() % static_cast<uint64_t>(n - 1));
        const ChangeSearch search = random() % 3 != 0
                                        ? ChangeSearch{}
                                        : (random() % 2 == 0 ? ChangeSearch::InsertionOf(length)
                                                             : ChangeSearch::DeletionOf(length));
        const PlainChange change = RandomChange(sequence, digest, search, random);
        std::vector<ReadLane> lanes;
        for (std::size_t count = 1 + random() % 4; count > 0; --count) {
            const std::string site = kSites[random() % std::size(kSites)];
            std::vector<int64_t> bands = testing::SimulatedBands(
                testing::PlainMutantDigest(site, sequence, digest, change), reading, random);
            if (!bands.empty()) {
                lanes.push_back({site, std::move(bands)});
            }
        }
        const LocatedChange located = LocateChange(sequence, lanes, digest, reading, search);
        ASSERT_TRUE(Holds(located.candidates, change.place))
            << "round " << round << " kind " << static_cast<int>(change.kind) << " at "
            << change.place << " length " << change.length;
        // A window that passes what the lane's changes touched passes the
        // fragment holding the true place; on a circle the site never cut,
        // a change that made it cut touched no fragment.
        for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
            if (located.lanes[lane].unchangedExplains) {
                continue;
            }
            const int64_t holder = HolderSize(lanes[lane].site, sequence, digest, change.place);
            if (holder == 0) {
                EXPECT_FALSE(located.lanes[lane].touched) << "round " << round;
                continue;
            }
            ASSERT_TRUE(located.lanes[lane].touched) << "round " << round;
            EXPECT_LE(located.lanes[lane].touched->low, holder) << "round " << round;
            EXPECT_GE(located.lanes[lane].touched->high, holder) << "round " << round;
        }
    }
}

}  // namespace
}  // namespace tessaly
