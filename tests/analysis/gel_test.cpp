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

// Every fragment between neighbouring cuts the long way round: on a circle
// each cut to the next, the last one round to the first; on a linear
// molecule from cut to cut with the ends as cuts at 1 and N + 1.
std::vector<WholeFragment> PlainDigest(std::vector<int64_t> cuts, int64_t n, bool linear) {
    std::vector<WholeFragment> fragments;
    if (cuts.empty()) {
        return fragments;
    }
    if (linear) {
        if (cuts.front() != 1) {
            cuts.insert(cuts.begin(), 1);
        }
        cuts.push_back(n + 1);
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
            fragments.push_back({static_cast<int32_t>(cuts[i]),
                                 static_cast<int32_t>(std::min(cuts[i + 1], n)),
                                 cuts[i + 1] - cuts[i]});
        }
        return fragments;
    }
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        const bool closing = i + 1 == cuts.size();
        const int64_t next = closing ? cuts.front() + n : cuts[i + 1];
        fragments.push_back({static_cast<int32_t>(cuts[i]),
                             static_cast<int32_t>(closing ? cuts.front() : next), next - cuts[i]});
    }
    return fragments;
}

TEST(GelLanesTest, EveryLaneHoldsThePlainDigest) {
    std::mt19937 random(14);
    std::uniform_int_distribution<std::size_t> length(1, 150);
    for (int round = 0; round < 2000; ++round) {
        const Sequence sequence = testing::RandomBases(random, length(random));
        const auto n = static_cast<int64_t>(sequence.size());
        const ConditionsList conditions =
            testing::RandomConditions(random, testing::kShortSites, 5, 20);
        for (const DigestOptions& digest : kEveryDigest) {
            const std::vector<GelLane> lanes = BuildGelLanes(sequence, conditions, digest);
            ASSERT_EQ(lanes.front().kind, GelLane::Kind::Ladder);
            ASSERT_EQ(lanes.back().kind, GelLane::Kind::All);
            std::vector<int64_t> everyCut;
            std::size_t lane = 1;
            for (const EnzymeEntry& entry : conditions.entries) {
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
                    ASSERT_EQ(lanes[lane].Passes(fragment),
                              min < fragment.size && fragment.size < max);
                }
                everyCut.insert(everyCut.end(), cuts.begin(), cuts.end());
                ++lane;
            }
            ASSERT_EQ(lane + 1, lanes.size());
            std::sort(everyCut.begin(), everyCut.end());
            everyCut.erase(std::unique(everyCut.begin(), everyCut.end()), everyCut.end());
            ASSERT_EQ(lanes.back().fragments, PlainDigest(everyCut, n, digest.linear));
        }
    }
}

TEST(GelLanesTest, ABadEntryFailsTheGelAsItFailsTheMap) {
    const ConditionsList conditions{{{"Bad", "GATC", "x", "10", true}}};
    EXPECT_THROW(BuildGelLanes("GATCGATC", conditions, {}), Error);
}

std::vector<GelLane> RandomLanes(std::mt19937& random) {
    std::uniform_int_distribution<int64_t> size(1, 40000);
    std::uniform_int_distribution<int> count(0, 40);
    std::vector<GelLane> lanes{{GelLane::Kind::Ladder, {}, {}, std::nullopt}};
    for (int lane = count(random) % 6; lane >= 0; --lane) {
        GelLane entry{GelLane::Kind::Entry, "E" + std::to_string(lane), {}, SizeWindow{900, 3000}};
        for (int i = count(random); i > 0; --i) {
            entry.fragments.push_back({1, 2, size(random)});
        }
        lanes.push_back(entry);
    }
    return lanes;
}

TEST(GelLayoutTest, BandsAreInTheirLanesInOrderOfSizeAndAsBrightAsTheirMass) {
    std::mt19937 random(3);
    for (int round = 0; round < 300; ++round) {
        const std::vector<GelLane> lanes = RandomLanes(random);
        const GelLayout layout = LayOutGel(lanes, 641, 401);
        ASSERT_EQ(layout.lanes.size(), lanes.size());
        // Rows fall as sizes grow, and stay inside the lane.
        int32_t previous = layout.bottomEdge + 1;
        for (int64_t size = 1; size < 50000; size += 37) {
            const int32_t row = GelRowOf(size, layout);
            ASSERT_LE(row, previous) << size;
            ASSERT_GE(row, layout.topEdge);
            ASSERT_LE(row, layout.bottomEdge);
            previous = row;
        }
        ASSERT_EQ(GelRowOf(kLadderSizes[0], layout), layout.top);
        ASSERT_EQ(GelRowOf(500, layout), layout.bottom);
        for (std::size_t l = 0; l < lanes.size(); ++l) {
            const GelLaneLayout& lane = layout.lanes[l];
            ASSERT_LT(lane.left, lane.right);
            ASSERT_LE(lane.right, lane.pitchRight);
            if (l > 0) {
                ASSERT_LE(layout.lanes[l - 1].pitchRight, lane.left);
            }
            // Every fragment lies in exactly one band, on its own row.
            std::vector<int> seen(l == 0 ? std::size(kLadderSizes) : lanes[l].fragments.size(), 0);
            int64_t heaviest = 0;
            for (std::size_t b = 0; b < lane.bands.size(); ++b) {
                const GelBand& band = lane.bands[b];
                if (b > 0) {
                    ASSERT_LT(lane.bands[b - 1].y, band.y);
                }
                int64_t mass = 0;
                for (const std::size_t f : band.fragments) {
                    const int64_t size = l == 0 ? kLadderSizes[f] : lanes[l].fragments[f].size;
                    ASSERT_EQ(GelRowOf(size, layout), band.y);
                    mass += size;
                    ++seen[f];
                }
                ASSERT_EQ(band.mass, mass);
                heaviest = std::max(heaviest, mass);
            }
            ASSERT_TRUE(std::all_of(seen.begin(), seen.end(), [](int s) { return s == 1; }));
            // Brightness grows with mass, from the floor to 1 for the heaviest.
            for (const GelBand& a : lane.bands) {
                ASSERT_GE(a.brightness, kFaintestBand);
                ASSERT_LE(a.brightness, 1.0);
                ASSERT_DOUBLE_EQ(a.brightness, kFaintestBand + (1 - kFaintestBand) *
                                                                   static_cast<double>(a.mass) /
                                                                   static_cast<double>(heaviest));
                for (const GelBand& b : lane.bands) {
                    ASSERT_EQ(a.mass < b.mass, a.brightness < b.brightness);
                }
            }
        }
    }
}

TEST(GelLayoutTest, BandsAreFoundUnderThePointerAndTheWindowIsBracketed) {
    const std::vector<GelLane> lanes{
        {GelLane::Kind::Ladder, {}, {}, std::nullopt},
        {GelLane::Kind::Entry,
         "DraI",
         {{1163, 3074, 1911}, {3074, 4222, 1148}, {4222, 1163, 1864}, {5000, 6148, 1148}},
         SizeWindow{1700, 2000}},
        {GelLane::Kind::All, {}, {}, std::nullopt},
    };
    const GelLayout layout = LayOutGel(lanes, 641, 401);
    const GelLaneLayout& lane = layout.lanes[1];
    const auto hit = GelBandAt(layout, (lane.left + lane.right) / 2, GelRowOf(1148, layout));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->first, 1u);
    EXPECT_EQ(lane.bands[hit->second].fragments, (std::vector<std::size_t>{1, 3}));
    EXPECT_FALSE(GelBandAt(layout, (lane.left + lane.right) / 2, GelRowOf(500, layout)));
    EXPECT_FALSE(GelBandAt(layout, lane.right + 1, GelRowOf(1148, layout)).has_value());
    // The passing fragments' bands, and the window's bracket.
    for (const GelBand& band : lane.bands) {
        EXPECT_EQ(band.passes,
                  band.y == GelRowOf(1911, layout) || band.y == GelRowOf(1864, layout));
    }
    ASSERT_TRUE(lane.bracket.has_value());
    EXPECT_EQ(*lane.bracket, std::pair(GelRowOf(2000, layout), GelRowOf(1700, layout)));
    EXPECT_TRUE(layout.lanes[2].bands.empty());
}

TEST(GelLayoutTest, BandsCloserThanARowMergeAndSizesBeyondTheLadderSitAtTheEdges) {
    const std::vector<GelLane> lanes{
        {GelLane::Kind::Entry, "E", {{1, 2, 2000}, {3, 4, 2001}, {5, 6, 20000}, {7, 8, 12}}, {}}};
    const GelLayout layout = LayOutGel(lanes, 200, 401);
    const std::vector<GelBand>& bands = layout.lanes[0].bands;
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_EQ(bands[0].y, layout.topEdge);
    EXPECT_EQ(bands[0].edge, -1);
    EXPECT_EQ(bands[1].fragments, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(bands[1].mass, 4001);
    EXPECT_EQ(bands[1].edge, 0);
    EXPECT_EQ(bands[2].y, layout.bottomEdge);
    EXPECT_EQ(bands[2].edge, 1);
}

TEST(CutCountsTest, AgreesWithTheSiteSearchOfEachEntry) {
    std::mt19937 random(8);
    std::uniform_int_distribution<std::size_t> length(1, 3000);
    for (int round = 0; round < 300; ++round) {
        const Sequence sequence = testing::RandomBases(random, length(random));
        ConditionsList catalogue = testing::RandomConditions(random, testing::kShortSites, 12, 5);
        catalogue.entries.push_back({"Empty", "", "", "", false});
        for (const DigestOptions& digest : kEveryDigest) {
            const std::vector<int64_t> counts = CountCuts(sequence, catalogue.entries, digest);
            ASSERT_EQ(counts.size(), catalogue.entries.size());
            for (std::size_t i = 0; i < counts.size(); ++i) {
                const std::string& site = catalogue.entries[i].site;
                const auto expected =
                    site.empty() ? 0 : testing::PlainDigestSites(site, sequence, digest).size();
                ASSERT_EQ(counts[i], static_cast<int64_t>(expected)) << site;
            }
        }
    }
}

}  // namespace
}  // namespace tessaly
