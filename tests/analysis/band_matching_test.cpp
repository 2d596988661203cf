// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a lane's fragments explain the bands a gel shows, against trying
// every way of giving the fragments to the bands.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "analysis/band_matching.h"
#include "analysis/band_states.h"
#include "support/oracles.h"

namespace tessaly {
namespace {

TEST(BandMatchingTest, ABandHoldsFragmentsWithinTheToleranceOfTheirSize) {
    const BandReading reading{.toleranceMillipercent = 7'000, .smallest = 100};
    EXPECT_TRUE(BandHolds(1070, 1000, reading));  // 7 % of the fragment, exactly
    EXPECT_TRUE(BandHolds(930, 1000, reading));
    EXPECT_FALSE(BandHolds(1071, 1000, reading));
    EXPECT_FALSE(BandHolds(929, 1000, reading));
    EXPECT_TRUE(BandHolds(500, 500, {.toleranceMillipercent = 0}));
    EXPECT_FALSE(BandHolds(501, 500, {.toleranceMillipercent = 0}));
}

TEST(BandMatchingTest, FragmentsExplainBandsWhenEachGoesToABandAndEveryBandHoldsOne) {
    struct Case {
        const char* what;
        std::vector<int64_t> fragments;
        std::vector<int64_t> bands;
        bool explains;
    };
    const std::vector<Case> cases = {
        {"one band each", {1911, 1148, 1864}, {1150, 1880, 1900}, true},
        {"two fragments run together", {1911, 1864, 1148}, {1880, 1150}, true},
        {"a band no fragment makes", {1911, 1148}, {1911, 1148, 3000}, false},
        {"a fragment no band shows", {1911, 1148, 3000}, {1911, 1148}, false},
        {"a short fragment may be missing", {1911, 60}, {1911}, true},
        {"a short fragment may also show", {1911, 60}, {1911, 61}, true},
        {"no fragment, no band", {}, {}, true},
        {"an uncut lane shows nothing but short fragments", {40, 50}, {}, true},
        {"bands with nothing to hold them", {}, {500}, false},
        // The greedy choice of the nearest band would give 1000 to 1065 and
        // leave 1010 empty; 1000 and 1060 both fit either band.
        {"the order of the bands matters, not the nearest", {1000, 1060}, {1010, 1065}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FragmentsExplainBands(c.fragments, c.bands, {}), c.explains) << c.what;
    }
}

TEST(BandMatchingTest, AgreesWithEveryWayOfGivingTheFragmentsToTheBands) {
    std::mt19937 random(2020);
    std::uniform_int_distribution<int> fragmentCount(0, 6);
    std::uniform_int_distribution<int> bandCount(0, 4);
    std::uniform_int_distribution<int64_t> size(20, 400);
    std::uniform_int_distribution<int32_t> tolerance(0, 20'000);
    int explained = 0;
    for (int round = 0; round < 4000; ++round) {
        std::vector<int64_t> fragments(static_cast<std::size_t>(fragmentCount(random)));
        for (int64_t& fragment : fragments) {
            fragment = size(random);
        }
        // Bands near some fragments, so that both answers come up.
        std::vector<int64_t> bands(static_cast<std::size_t>(bandCount(random)));
        for (int64_t& band : bands) {
            band = fragments.empty() || random() % 4 == 0
                       ? size(random)
                       : fragments[random() % fragments.size()] +
                             static_cast<int64_t>(random() % 21) - 10;
        }
        const BandReading reading{.toleranceMillipercent = tolerance(random), .smallest = 60};
        const bool expected = testing::PlainFragmentsExplainBands(
            fragments, bands, reading.toleranceMillipercent, reading.smallest);
        ASSERT_EQ(FragmentsExplainBands(fragments, bands, reading), expected) << "round " << round;
        explained += expected ? 1 : 0;
    }
    // Both answers were asked for often.
    EXPECT_GT(explained, 200);
    EXPECT_LT(explained, 3600);
}

// The bands that may be spared, all found in one pass each way, against
// each band spared in a search of its own: on lanes of a few bands to lanes
// of a genome's, with merged, lost and short fragments.
TEST(BandMatchingTest, TheBandsThatMayBeSparedAreThoseEachSparedAloneAllows) {
    std::mt19937 random(1400);
    int someSpared = 0;
    for (int round = 0; round < 3000; ++round) {
        const std::size_t count = round % 10 == 0 ? 200 + random() % 600 : random() % 12;
        std::vector<int64_t> fragments(count);
        for (int64_t& fragment : fragments) {
            fragment = 1 + static_cast<int64_t>(random() % (round % 3 == 0 ? 300 : 20'000));
        }
        std::sort(fragments.begin(), fragments.end());
        // Bands read off the fragments, some lost, some merged, some made up.
        std::vector<int64_t> bands;
        for (const int64_t fragment : fragments) {
            const auto roll = random() % 10;
            if (roll == 0 || (roll == 1 && !bands.empty())) {
                continue;
            }
            bands.push_back(roll == 2 ? 1 + static_cast<int64_t>(random() % 20'000)
                                      : fragment + static_cast<int64_t>(random() % 41) - 20);
        }
        std::sort(bands.begin(), bands.end());
        const BandReading reading{.toleranceMillipercent = static_cast<int32_t>(random() % 10'000),
                                  .smallest = 1 + static_cast<int64_t>(random() % 150)};
        const std::vector<char> spared = BandsThatMayBeSpared(fragments, bands, reading);
        ASSERT_EQ(spared.size(), bands.size());
        for (std::size_t band = 0; band < bands.size(); ++band) {
            ASSERT_EQ(spared[band] != 0,
                      SortedFragmentsExplainBands(fragments, bands, reading, band))
                << "round " << round << " band " << band;
            someSpared += spared[band];
        }
    }
    EXPECT_GT(someSpared, 100);
}

// A lane with a few fragments taken out, asked of the states kept over all
// of them, against the fragments left matched afresh.
TEST(BandMatchingTest, TheStatesKeptAnswerForTheFragmentsLeftAsAFreshMatchDoes) {
    std::mt19937 random(2800);
    int explained = 0;
    const auto takeSome = [&random](std::size_t count) {
        std::vector<std::size_t> removed;
        for (std::size_t i = 0; i < count; ++i) {
            if (random() % (1 + count / 2) == 0) {
                removed.push_back(i);
            }
        }
        return removed;
    };
    for (int round = 0; round < 300; ++round) {
        const std::size_t count = round % 10 == 0 ? 300 + random() % 900 : 1 + random() % 14;
        std::vector<int64_t> fragments(count);
        for (int64_t& fragment : fragments) {
            fragment = 1 + static_cast<int64_t>(random() % (round % 3 == 0 ? 300 : 20'000));
        }
        std::sort(fragments.begin(), fragments.end());
        const BandReading reading{.toleranceMillipercent = static_cast<int32_t>(random() % 10'000),
                                  .smallest = 1 + static_cast<int64_t>(random() % 150)};
        // The bands a gel shows of the fragments left by one removal, some
        // lost or merged: that removal is mostly explained, others mostly not.
        const std::vector<std::size_t> shown = takeSome(count);
        std::vector<int64_t> bands;
        for (std::size_t i = 0; i < count; ++i) {
            if (!std::binary_search(shown.begin(), shown.end(), i) && random() % 8 != 0) {
                const int64_t off = fragments[i] * reading.toleranceMillipercent / 200'000;
                bands.push_back(fragments[i] + static_cast<int64_t>(random() % (off + 1)));
            }
        }
        std::sort(bands.begin(), bands.end());
        const BandStates states(fragments, bands, reading);
        for (int ask = 0; ask < 20; ++ask) {
            const std::vector<std::size_t> removed = ask == 0 ? shown : takeSome(count);
            std::vector<int64_t> left;
            for (std::size_t i = 0; i < count; ++i) {
                if (!std::binary_search(removed.begin(), removed.end(), i)) {
                    left.push_back(fragments[i]);
                }
            }
            const bool expected = SortedFragmentsExplainBands(left, bands, reading);
            ASSERT_EQ(states.ExplainWithout(removed), expected)
                << "round " << round << " ask " << ask;
            explained += expected ? 1 : 0;
        }
    }
    EXPECT_GT(explained, 100);
}

}  // namespace
}  // namespace tessaly
