// SPDX-License-Identifier: GPL-3.0-or-later
// The plasmid map's layout: every site a tick at its angle and in a label,
// features on tracks of their own where they overlap, arcs across the origin.
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "analysis/plasmid_layout.h"

namespace tessaly {
namespace {

double FixedWidth(const std::string& text) {
    return 7.0 * static_cast<double>(text.size());
}

TEST(PlasmidLayoutTest, EverySiteIsATickAtItsAngleAndInOneLabel) {
    std::mt19937 random(5);
    for (int round = 0; round < 200; ++round) {
        const int64_t length = 500 + static_cast<int64_t>(random() % 100'000);
        std::vector<EntrySites> sites(1 + random() % 12);
        std::size_t count = 0;
        for (std::size_t e = 0; e < sites.size(); ++e) {
            sites[e].name = "E" + std::to_string(e);
            for (std::size_t k = random() % 6; k > 0; --k) {
                sites[e].positions.push_back(1 + static_cast<int64_t>(random() % length));
            }
            std::sort(sites[e].positions.begin(), sites[e].positions.end());
            count += sites[e].positions.size();
        }
        const PlasmidLayout layout =
            LayOutPlasmid(length, sites, {}, {}, 641 + random() % 400, 401, 12, FixedWidth);
        ASSERT_EQ(layout.ticks.size(), count);
        std::vector<int> labelled(count, 0);
        for (const PlacedLabel& label : layout.labels) {
            for (const std::size_t wish : label.wishes) {
                ++labelled[wish];
            }
        }
        ASSERT_TRUE(std::all_of(labelled.begin(), labelled.end(), [](int n) { return n == 1; }));
        for (std::size_t t = 0; t < layout.ticks.size(); ++t) {
            const SiteTick& tick = layout.ticks[t];
            ASSERT_DOUBLE_EQ(tick.angle, 2 * std::numbers::pi *
                                             static_cast<double>(tick.position - 1) /
                                             static_cast<double>(length));
            ASSERT_EQ(tick.unique, sites[tick.entry].positions.size() == 1);
        }
    }
}

TEST(PlasmidLayoutTest, OverlappingFeaturesTakeTracksAndArcsCrossTheOrigin) {
    const std::vector<Feature> features{
        {"CDS", "bla", "complement(100..900)", {{100, 900}}},
        {"promoter", "P", "800..1000", {{800, 1000}}},
        {"rep_origin", "ori", "3500..200", {{1, 200}, {3500, 4000}}},
        {"gene", "g", "join(1..10,50..60)", {{1, 10}, {50, 60}}},
    };
    const PlasmidLayout layout =
        LayOutPlasmid(4000, {}, features, {{3900, 50}}, 641, 401, 12, FixedWidth);
    ASSERT_EQ(layout.features.size(), 4u);
    const double turn = 2 * std::numbers::pi;
    EXPECT_TRUE(layout.features[0].complement);
    EXPECT_FALSE(layout.features[1].complement);
    EXPECT_EQ(layout.features[0].track, 0u);
    EXPECT_EQ(layout.features[1].track, 1u);  // overlaps bla at 800..900
    // ori runs from 3500 across the origin to 200, and overlaps bla.
    EXPECT_NEAR(layout.features[2].from, turn * 3499 / 4000, 1e-12);
    EXPECT_NEAR(layout.features[2].to, turn * (1 + 200.0 / 4000), 1e-12);
    EXPECT_EQ(layout.features[2].track, 1u);
    // A join that starts at 1 does not cross the origin; it meets ori there.
    EXPECT_NEAR(layout.features[3].from, 0, 1e-12);
    EXPECT_NEAR(layout.features[3].to, turn * 60 / 4000, 1e-12);
    EXPECT_EQ(layout.features[3].track, 0u);
    ASSERT_EQ(layout.regions.size(), 1u);
    EXPECT_NEAR(layout.regions[0].to - layout.regions[0].from, turn * 151 / 4000, 1e-12);
}

}  // namespace
}  // namespace tessaly
