// SPDX-License-Identifier: GPL-3.0-or-later
// The virtual gel's lanes and bands, and the catalogue's cut counts, against
// plain computations.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "analysis/cut_counts.h"
#include "analysis/gel_lanes.h"
#include "analysis/gel_layout.h"
#include "domain/error.h"
#include "support/oracles.h"

namespace tessaly {
namespace {

using testing::kEveryDigest;

// A 1 kb ladder, as the shipped one is.
const Ladder kTestLadder{"1 kb",
                         {{10000, 42},
                          {8000, 42},
                          {6000, 50},
                          {5000, 42},
                          {4000, 33},
                          {3000, 125},
                          {2000, 48},
                          {1500, 36},
                          {1000, 42},
                          {500, 42}}};

// Every fragment between neighbouring cuts the long way round: on a circle
// each cut to the next, the last one round to the first; on a linear
// molecule from cut to cut with the ends as cuts at 1 and N + 1.
std::vector<WholeFragment> PlainDigest(std::vector<int64_t> cuts, int64_t n, bool linear) {
    // Expects the cuts ascending and without duplicates, since each size is the plain difference
    // of neighbours. They come by value because the linear branch adds the molecule's ends to
    // them.
    std::vector<WholeFragment> fragments;
    // No cut gives no fragment at all, even on a linear molecule, where adding the ends below
    // would otherwise yield one fragment of full length.
    if (cuts.empty()) {
        return fragments;
    }
    if (linear) {
        // A cut already at 1 must not be doubled, or the list would open with a fragment of size
        // 0.
        if (cuts.front() != 1) {
            cuts.insert(cuts.begin(), 1);
        }
        cuts.push_back(n + 1);
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
            // The end is capped at n but the size is not. With cuts 4 and 9 of 12 bases the list
            // is 1, 4, 9, 13, and the fragments are 1 to 4 of size 3, 4 to 9 of size 5 and 9 to 12
            // of size 4, which add up to 12.
            fragments.push_back({static_cast<int32_t>(cuts[i]),
                                 static_cast<int32_t>(std::min(cuts[i + 1], n)),
                                 cuts[i + 1] - cuts[i]});
        }
        return fragments;
    }
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        const bool closing = i + 1 == cuts.size();
        // Adding n lets the closing fragment be measured by the same subtraction. With cuts 4 and
        // 9 on a circle of 12, next is 16 and the size 7, while the stored end goes back to 4. A
        // single cut closes on itself: start and end are equal and the size is n.
        const int64_t next = closing ? cuts.front() + n : cuts[i + 1];
        fragments.push_back({static_cast<int32_t>(cuts[i]),
                             static_cast<int32_t>(closing ? cuts.front() : next), next - cuts[i]});
    }
    return fragments;
}

// Expects the ladder first, then one lane for each checked entry in list order, then the lane of
// all cuts together. Sequences go down to a single base, so lanes without any cut are covered too.
TEST(GelLanesTest, EveryLaneHoldsThePlainDigest) {
    std::mt19937 random(14);
    std::uniform_int_distribution<std::size_t> length(1, 150);
    for (int round = 0; round < 2000; ++round) {
        const Sequence sequence = testing::RandomBases(random, length(random));
        const auto n = static_cast<int64_t>(sequence.size());
        const ConditionsList conditions =
            testing::RandomConditions(random, testing::kShortSites, 5, 20);
        for (const DigestOptions& digest : kEveryDigest) {
            const std::vector<GelLane> lanes =
                BuildGelLanes(sequence, conditions, digest, kTestLadder);
            ASSERT_EQ(lanes.front().kind, GelLane::Kind::Ladder);
            ASSERT_EQ(lanes.front().fragments.size(), kTestLadder.bands.size());
            ASSERT_EQ(lanes.front().masses.back(), 42.0);
            ASSERT_EQ(lanes.back().kind, GelLane::Kind::All);
            // Collects the cuts of the checked entries for the last lane, which is the digest by
            // all of them at once and not the entry lanes' fragments put together.
            std::vector<int64_t> everyCut;
            std::size_t lane = 1;
            for (const EnzymeEntry& entry : conditions.entries) {
                // An unchecked entry has no lane, so the lane counter must not move for it, or the
                // later entries would be compared with the wrong lanes.
                if (!entry.checked) {
                    continue;
                }
                const std::vector<int64_t> cuts =
                    testing::PlainDigestSites(entry.site, sequence, digest);
                ASSERT_EQ(lanes[lane].fragments, PlainDigest(cuts, n, digest.linear))
                    << entry.site << " in " << sequence;
                for (const WholeFragment& fragment : lanes[lane].fragments) {
                    const int32_t min = std::stoi(entry.minSize);
                    const int32_t max = std::stoi(entry.maxSize);
                    // Both ends of the window are exclusive: a fragment exactly as long as the
                    // minimum or the maximum does not pass.
                    ASSERT_EQ(lanes[lane].Passes(fragment),
                              min < fragment.size && fragment.size < max);
                }
                everyCut.insert(everyCut.end(), cuts.begin(), cuts.end());
                ++lane;
            }
            // The counter now stands at the last lane. Two checked entries leave it at 3 with four
            // lanes in all; no checked entry leaves it at 1, with just the ladder and the combined
            // lane.
            ASSERT_EQ(lane + 1, lanes.size());
            // Cuts were appended entry by entry, and two entries can cut at the same place.
            // PlainDigest needs them in order and once each, as a repeated cut would add a
            // fragment of size 0.
            std::sort(everyCut.begin(), everyCut.end());
            everyCut.erase(std::unique(everyCut.begin(), everyCut.end()), everyCut.end());
            ASSERT_EQ(lanes.back().fragments, PlainDigest(everyCut, n, digest.linear));
        }
    }
}

// The minimum size "x" is not a number. The site does occur in the sequence, so the window alone
// is what must raise the error.
TEST(GelLanesTest, ABadEntryFailsTheGelAsItFailsTheMap) {
    const ConditionsList conditions{{{"Bad", "GATC", "x", "10", true}}};
    EXPECT_THROW(BuildGelLanes("GATCGATC", conditions, {}, kTestLadder), Error);
}

// A ladder and up to six entry lanes; a genome's gel has five entry lanes of
// tens of thousands of fragments each, enough to be laid out on two threads.
std::vector<GelLane> RandomLanes(std::mt19937& random, bool genome = false) {
    std::uniform_int_distribution<int64_t> size(1, 40000);
    // Draws both the number of lanes and the number of fragments in a lane. Small gels can draw 0
    // fragments, so empty lanes occur.
    std::uniform_int_distribution<int> count(genome ? 20000 : 0, genome ? 30000 : 40);
    std::vector<GelLane> lanes{LadderLane(kTestLadder)};
    // Counts down to 0 inclusive: a start of 4 gives the genome's five lanes, and a remainder of 0
    // to 5 gives one to six.
    for (int lane = genome ? 4 : count(random) % 6; lane >= 0; --lane) {
        GelLane entry{
            GelLane::Kind::Entry, "E" + std::to_string(lane), {}, SizeWindow{900, 3000}, {}};
        for (int i = count(random); i > 0; --i) {
            // Some sizes twice, as digests of repeats give them.
            const int64_t drawn = size(random);
            // The ends are placeholders that do not match the size; the test using these lanes
            // looks at sizes and at indices into the fragments, never at positions.
            entry.fragments.push_back({1, 2, drawn});
            if (i % 7 == 0) {
                entry.fragments.push_back({3, 4, drawn});
            }
        }
        lanes.push_back(entry);
    }
    return lanes;
}

// Agarose is drawn in 1001 steps, so both limits themselves can come up. About two runs in three
// have no tolerance; the others draw one below 12 %, in thousandths of a percent.
GelRun RandomRun(std::mt19937& random) {
    return {
        .agarose = kLeastAgarose +
                   (kMostAgarose - kLeastAgarose) * static_cast<double>(random() % 1001) / 1000.0,
        .toleranceMillipercent = random() % 3 == 0 ? static_cast<int32_t>(random() % 12'000) : 0};
}

// The bands of `sizes` the plain way: sorted largest first, a band takes
// each size that runs within a band's width of its first size or, by the
// reading's rule, within the tolerance of it; the next size starts a band.
// Each band as its sizes.
std::vector<std::vector<int64_t>> PlainBands(std::vector<int64_t> sizes,
                                             const MigrationModel& model, int32_t tolerance) {
    std::sort(sizes.begin(), sizes.end(), std::greater<>());
    std::vector<std::vector<int64_t>> bands;
    for (const int64_t size : sizes) {
        if (!bands.empty()) {
            // Sizes are measured against the band's first and largest size, not the one before, so
            // a row of close sizes cannot chain into one ever wider band.
            const int64_t first = bands.back().front();
            const double apart = model.Distance(static_cast<double>(size)) -
                                 model.Distance(static_cast<double>(first));
            // The tolerance is a share of the smaller size, and 100'000 stands for 100 %. At
            // 7'000, 2100 takes in 2000, since the difference of 100 is within 140.
            const bool tolerated =
                static_cast<double>(first - size) <=
                static_cast<double>(tolerance) / 100'000.0 * static_cast<double>(size);
            if (size == first || apart < kBandWidth || tolerated) {
                bands.back().push_back(size);
                continue;
            }
        }
        bands.push_back({size});
    }
    return bands;
}

TEST(GelLayoutTest, FragmentsRunTogetherAsThePlainGroupingOfSortedSizesSays) {
    std::mt19937 random(22);
    for (int round = 0; round < 3000; ++round) {
        const GelRun run = RandomRun(random);
        const MigrationModel model(run.agarose);
        std::vector<int64_t> sizes(random() % 60);
        for (int64_t& size : sizes) {
            // Even rounds crowd the sizes below 3001 so that many run together; odd rounds spread
            // them up to 60000, where the largest lie beyond the ladder's top band.
            size = 1 + static_cast<int64_t>(random() % (round % 2 == 0 ? 3000 : 60000));
        }
        std::vector<std::vector<int64_t>> found;
        for (const auto& band : CoMigratingBands(sizes, model, run.toleranceMillipercent)) {
            found.emplace_back();
            for (const std::size_t i : band) {
                // Turns indices back into sizes before comparing, so the order of the indices of
                // equal sizes does not matter, while the order of bands and of sizes within a band
                // still does.
                found.back().push_back(sizes[i]);
            }
        }
        ASSERT_EQ(found, PlainBands(sizes, model, run.toleranceMillipercent))
            << "agarose " << run.agarose << " tolerance " << run.toleranceMillipercent;
    }
}

TEST(GelLayoutTest, BandsAreInTheirLanesFromTheWellDownAndAsBrightAsTheirMass) {
    std::mt19937 random(3);
    for (int round = 0; round < 300; ++round) {
        // Five of the 300 rounds, those divisible by 60, use the genome's lanes, so the large
        // layout is held to the same checks as the small one.
        const std::vector<GelLane> lanes = RandomLanes(random, round % 60 == 0);
        const GelRun run = RandomRun(random);
        const GelLayout layout = LayOutGel(lanes, 641, 401, run);
        ASSERT_EQ(layout.lanes.size(), lanes.size());
        // Rows fall as sizes grow, and stay between the well and the front.
        int32_t previous = layout.bottom;
        // Starting from the bottom row also bounds the first and smallest size from below.
        // Neighbouring sizes may share a row, hence no strict fall.
        for (int64_t size = 1; size < 50000; size += 37) {
            const int32_t row = GelRowOf(size, layout);
            ASSERT_LE(row, previous) << size;
            ASSERT_GE(row, layout.top);
            previous = row;
        }
        for (std::size_t l = 0; l < lanes.size(); ++l) {
            const GelLaneLayout& lane = layout.lanes[l];
            ASSERT_LT(lane.left, lane.right);
            ASSERT_LE(lane.right, lane.pitchRight);
            if (l > 0) {
                // Lanes may touch but not overlap: a lane begins no earlier than where the
                // previous lane's pitch ends.
                ASSERT_LE(layout.lanes[l - 1].pitchRight, lane.left);
            }
            std::vector<int64_t> sizes;
            for (const WholeFragment& fragment : lanes[l].fragments) {
                sizes.push_back(fragment.size);
            }
            // The bands are the fragments grouped as they run.
            const auto grouped = CoMigratingBands(sizes, layout.model, run.toleranceMillipercent);
            ASSERT_EQ(lane.bands.size(), grouped.size());
            double heaviest = 0;
            for (std::size_t b = 0; b < lane.bands.size(); ++b) {
                const GelBand& band = lane.bands[b];
                ASSERT_EQ(band.fragments, grouped[b]);
                if (b > 0) {
                    // Distances must differ strictly, or two bands would be one. Rows need only
                    // not go back, because two distances close together can land on the same row.
                    ASSERT_LT(lane.bands[b - 1].distance, band.distance);
                    ASSERT_LE(lane.bands[b - 1].y, band.y);
                }
                double mass = 0;
                for (const std::size_t f : band.fragments) {
                    // Only the ladder, lane 0, brings masses of its own. In an entry's lane a
                    // fragment weighs as much as it is long, so a band of two 1148-base fragments
                    // has mass 2296.
                    mass += l == 0 ? lanes[l].masses[f]
                                   : static_cast<double>(lanes[l].fragments[f].size);
                }
                ASSERT_DOUBLE_EQ(band.mass, mass);
                ASSERT_EQ(band.y, GelRowOfDistance(band.distance, layout));
                heaviest = std::max(heaviest, mass);
            }
            // Brightness grows with mass, from the floor to 1 for the heaviest.
            for (const GelBand& a : lane.bands) {
                // Needs a pass of its own, since the heaviest band is known only after the whole
                // lane is read, and it is taken per lane. A band of half the heaviest mass sits
                // midway between the floor and 1. A lane without bands never reaches the division.
                ASSERT_DOUBLE_EQ(a.brightness,
                                 kFaintestBand + (1 - kFaintestBand) * a.mass / heaviest);
            }
        }
    }
}

TEST(GelLayoutTest, BandsAreFoundUnderThePointerAndTheWindowIsBracketed) {
    const std::vector<GelLane> lanes{
        LadderLane(kTestLadder),
        {GelLane::Kind::Entry,
         "DraI",
         {{1163, 3074, 1911}, {3074, 4222, 1148}, {4222, 1163, 1864}, {5000, 6148, 1148}},
         SizeWindow{1700, 2000},
         {}},
        {GelLane::Kind::All, {}, {}, std::nullopt, {}},
    };
    const GelLayout layout = LayOutGel(lanes, 641, 401);
    const GelLaneLayout& lane = layout.lanes[1];
    // Aims at the middle of the lane and at the row computed for 1148, so the hit does not depend
    // on fixed pixel numbers.
    const auto hit = GelBandAt(layout, (lane.left + lane.right) / 2, GelRowOf(1148, layout));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->first, 1u);
    // Both 1148-base fragments share the band and are listed by their index in the lane, 1 and 3,
    // though they are not neighbours there.
    EXPECT_EQ(lane.bands[hit->second].fragments, (std::vector<std::size_t>{1, 3}));
    EXPECT_FALSE(GelBandAt(layout, (lane.left + lane.right) / 2, GelRowOf(500, layout)));
    // The row is right but the column is just past the lane's right edge, so a band must not be
    // found from the gap beside it.
    EXPECT_FALSE(GelBandAt(layout, lane.right + 1, GelRowOf(1148, layout)).has_value());
    // 1911 and 1864 bp run as one band, which passes the window; 1148 not.
    ASSERT_EQ(lane.bands.size(), 2u);
    EXPECT_EQ(lane.bands[0].fragments, (std::vector<std::size_t>{0, 2}));
    EXPECT_TRUE(lane.bands[0].passes);
    EXPECT_FALSE(lane.bands[1].passes);
    ASSERT_TRUE(lane.bracket.has_value());
    // The larger size comes first because it runs less far and has the upper row: the pair goes
    // from top to bottom.
    EXPECT_EQ(*lane.bracket, std::pair(GelRowOf(2000, layout), GelRowOf(1700, layout)));
    EXPECT_TRUE(layout.lanes[2].bands.empty());
    // The ladder reads its own sizes at its bands' rows.
    for (const LadderBand& band : kTestLadder.bands) {
        // Goes from size to row and back. Rows are whole numbers, so the size read can be slightly
        // off; 2 % is the room allowed, 10 bases at 500 and 200 at 10000.
        const auto read = GelSizeAtRow(GelRowOf(band.size, layout), layout);
        ASSERT_TRUE(read.has_value());
        EXPECT_NEAR(static_cast<double>(*read), static_cast<double>(band.size),
                    0.02 * static_cast<double>(band.size));
    }
    // The ladder spans 500 to 10000, and rows beyond its outermost bands give no reading rather
    // than an extrapolated one.
    EXPECT_FALSE(GelSizeAtRow(GelRowOf(100, layout), layout).has_value());
    EXPECT_FALSE(GelSizeAtRow(GelRowOf(30000, layout), layout).has_value());
}

TEST(GelLayoutTest, BandsBeyondTheResolvingRangeFadeAndTheToleranceMergesMore) {
    struct Case {
        double agarose;
        int32_t tolerance;
        std::vector<std::vector<std::size_t>> bands;
        std::vector<bool> faded;
    };
    // 2000 and 2001 bp always run together; 2100 joins them at 7 %; 20000 bp
    // is beyond what 1 % resolves and within 0.5 %'s; 12 bp beyond both.
    const Case cases[] = {
        {1.0, 0, {{2}, {3}, {1, 0}, {4}}, {true, false, false, true}},
        {1.0, 7'000, {{2}, {3, 1, 0}, {4}}, {true, false, true}},
        {0.5, 0, {{2}, {3}, {1, 0}, {4}}, {false, false, false, true}},
    };
    // The expected bands hold indices into this list, which is unsorted on purpose of the check:
    // by size the order is 2, 3, 1, 0, 4. At 7 %, 2100 takes in 2001 and 2000, as 99 and 100 are
    // both within 140, so bands {3} and {1, 0} become {3, 1, 0}.
    const std::vector<GelLane> lanes{
        {GelLane::Kind::Entry,
         "E",
         {{1, 2, 2000}, {3, 4, 2001}, {5, 6, 20000}, {7, 8, 2100}, {9, 10, 12}},
         {},
         {}}};
    for (const Case& c : cases) {
        const GelLayout layout = LayOutGel(lanes, 200, 401, {c.agarose, c.tolerance});
        const std::vector<GelBand>& bands = layout.lanes[0].bands;
        // Stops here on a wrong count, because the loop indexes the expected bands by the found
        // ones.
        ASSERT_EQ(bands.size(), c.bands.size()) << c.agarose << " " << c.tolerance;
        for (std::size_t b = 0; b < bands.size(); ++b) {
            EXPECT_EQ(bands[b].fragments, c.bands[b]) << c.agarose << " band " << b;
            EXPECT_EQ(bands[b].faded, c.faded[b]) << c.agarose << " band " << b;
        }
    }
}

TEST(CutCountsTest, AgreesWithTheSiteSearchOfEachEntry) {
    std::mt19937 random(8);
    std::uniform_int_distribution<std::size_t> length(1, 3000);
    for (int round = 0; round < 300; ++round) {
        const Sequence sequence = testing::RandomBases(random, length(random));
        ConditionsList catalogue = testing::RandomConditions(random, testing::kShortSites, 12, 5);
        // An entry without a site must count 0 and still keep its place in the result, where
        // counts are matched to entries by index.
        catalogue.entries.push_back({"Empty", "", "", "", false});
        for (const DigestOptions& digest : kEveryDigest) {
            // One count is expected for each catalogue entry whether or not it is checked, unlike
            // the gel, which passes unchecked entries over.
            const std::vector<int64_t> counts = CountCuts(sequence, catalogue.entries, digest);
            ASSERT_EQ(counts.size(), catalogue.entries.size());
            for (std::size_t i = 0; i < counts.size(); ++i) {
                const std::string& site = catalogue.entries[i].site;
                // An empty site is answered here and not passed to the plain search; the
                // expectation for it is simply 0.
                const auto expected =
                    site.empty() ? 0 : testing::PlainDigestSites(site, sequence, digest).size();
                ASSERT_EQ(counts[i], static_cast<int64_t>(expected)) << site;
            }
        }
    }
}

}  // namespace
}  // namespace tessaly
