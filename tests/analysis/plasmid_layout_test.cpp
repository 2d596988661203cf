// SPDX-License-Identifier: GPL-3.0-or-later
// The plasmid map's layout: every site a tick at its place and in a label,
// no label over another, over a feature's name or across the molecule,
// features on tracks of their own where they overlap, arcs across the
// origin, a linear molecule as a line, and the pointer's reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "analysis/plasmid_layout.h"
#include "support/picture_geometry.h"

namespace tessaly {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;

using testing::Crosses;
using testing::FixedWidth;

// A molecule with up to a dozen entries of up to `most` sites each (some
// crowding one place, as a polylinker does) and up to 40 features, some
// across the origin.
PlasmidMap RandomMap(std::mt19937& random, bool linear, int most) {
    PlasmidMap map;
    map.name = "pRandom";
    map.linear = linear;
    map.length = 500 + static_cast<int64_t>(random() % 5'000'000);
    const int64_t crowd = 1 + static_cast<int64_t>(random() % map.length);
    map.sites.resize(1 + random() % 12);
    for (std::size_t e = 0; e < map.sites.size(); ++e) {
        map.sites[e].name = "Enz" + std::to_string(e);
        for (int k = static_cast<int>(random() % most); k > 0; --k) {
            const int64_t position =
                random() % 3 == 0
                    ? std::min(map.length, crowd + static_cast<int64_t>(random() % 40))
                    : 1 + static_cast<int64_t>(random() % map.length);
            map.sites[e].positions.push_back(position);
        }
        std::sort(map.sites[e].positions.begin(), map.sites[e].positions.end());
    }
    for (int f = static_cast<int>(random() % 40); f > 0; --f) {
        const int64_t first = 1 + static_cast<int64_t>(random() % map.length);
        const int64_t last =
            std::min(map.length, first + static_cast<int64_t>(random() % (map.length / 4 + 1)));
        const bool complement = random() % 2 == 0;
        const std::string range = std::to_string(first) + ".." + std::to_string(last);
        map.features.push_back({"CDS",
                                "gene" + std::to_string(f),
                                complement ? "complement(" + range + ")" : range,
                                {{static_cast<int32_t>(first), static_cast<int32_t>(last)}}});
    }
    if (!linear && map.length > 100) {
        map.features.push_back(
            {"rep_origin",
             "ori",
             "across",
             {{1, 50}, {static_cast<int32_t>(map.length - 50), static_cast<int32_t>(map.length)}}});
    }
    return map;
}

TEST(PlasmidLayoutTest, EverySiteIsATickAtItsPlaceAndInOneLabel) {
    std::mt19937 random(5);
    for (int round = 0; round < 300; ++round) {
        const bool linear = round % 3 == 0;
        const PlasmidMap map = RandomMap(random, linear, 30);
        const double width = 641 + random() % 400;
        const double height = 401 + random() % 300;
        const PlasmidLayout layout = LayOutPlasmid(map, width, height, 12, FixedWidth);
        std::size_t count = 0;
        for (const EntrySites& sites : map.sites) {
            count += sites.positions.size();
        }
        ASSERT_EQ(layout.ticks.size(), count);
        std::vector<int> labelled(count, 0);
        for (const PlacedLabel& label : layout.labels) {
            for (const std::size_t wish : label.wishes) {
                ++labelled[wish];
            }
        }
        ASSERT_TRUE(std::all_of(labelled.begin(), labelled.end(), [](int n) { return n == 1; }));
        for (const SiteTick& tick : layout.ticks) {
            const double share =
                static_cast<double>(tick.position - 1) / static_cast<double>(map.length);
            const double expected =
                linear ? layout.line.left + share * (layout.line.right - layout.line.left)
                       : kTurn * share;
            ASSERT_NEAR(tick.place, expected, 1e-9);
            ASSERT_EQ(tick.unique, map.sites[tick.entry].positions.size() == 1);
        }
    }
}

TEST(PlasmidLayoutTest, NoLabelOverlapsAnotherAFeatureNameOrTheMolecule) {
    std::mt19937 random(11);
    int grouped = 0;
    for (int round = 0; round < 300; ++round) {
        const bool linear = round % 3 == 0;
        const PlasmidMap map = RandomMap(random, linear, 60);
        const PlasmidLayout layout =
            LayOutPlasmid(map, 641 + random() % 400, 401 + random() % 300, 12, FixedWidth);
        std::vector<PictureBox> boxes{layout.middle};
        for (const PlacedLabel& label : layout.labels) {
            grouped += label.wishes.size() > 1 ? 1 : 0;
            boxes.push_back(label.box);
            if (linear) {
                // Over the line and clear of the ticks.
                ASSERT_LE(label.box.y + label.box.height, layout.line.y - 8) << round;
            } else {
                ASSERT_FALSE(Crosses(label.box, layout.circle)) << round << " " << label.text;
            }
        }
        for (const FeatureName& name : layout.featureNames) {
            boxes.push_back(name.box);
            if (!linear) {
                // Inside the innermost track, clear of every arc.
                const double inner = layout.circle.radius - layout.firstTrack -
                                     (static_cast<double>(layout.tracks) - 0.5) * layout.trackWidth;
                for (const double x : {name.box.x, name.box.x + name.box.width}) {
                    for (const double y : {name.box.y, name.box.y + name.box.height}) {
                        ASSERT_LT(
                            std::hypot(x - layout.circle.centre.x, y - layout.circle.centre.y),
                            inner);
                    }
                }
            }
        }
        for (std::size_t a = 0; a < boxes.size(); ++a) {
            for (std::size_t b = a + 1; b < boxes.size(); ++b) {
                ASSERT_FALSE(boxes[a].Overlaps(boxes[b]))
                    << round << ": boxes " << a << ", " << b << " (0 is the name's)";
            }
        }
    }
    EXPECT_GT(grouped, 0);  // the crowds were grouped somewhere
}

TEST(PlasmidLayoutTest, OverlappingFeaturesTakeTracksAndArcsCrossTheOrigin) {
    const PlasmidMap map{.name = "p",
                         .length = 4000,
                         .linear = false,
                         .sites = {},
                         .features =
                             {
                                 {"CDS", "bla", "complement(100..900)", {{100, 900}}},
                                 {"promoter", "P", "800..1000", {{800, 1000}}},
                                 {"rep_origin", "ori", "3500..200", {{1, 200}, {3500, 4000}}},
                                 {"gene", "g", "join(1..10,50..60)", {{1, 10}, {50, 60}}},
                             },
                         .regions = {{3900, 50}}};
    const PlasmidLayout layout = LayOutPlasmid(map, 641, 401, 12, FixedWidth);
    ASSERT_EQ(layout.features.size(), 4u);
    EXPECT_TRUE(layout.features[0].complement);
    EXPECT_FALSE(layout.features[1].complement);
    EXPECT_EQ(layout.features[0].track, 0u);
    EXPECT_EQ(layout.features[1].track, 1u);  // overlaps bla at 800..900
    // ori runs from 3500 across the origin to 200, and overlaps bla.
    EXPECT_NEAR(layout.features[2].from, kTurn * 3499 / 4000, 1e-12);
    EXPECT_NEAR(layout.features[2].to, kTurn * (1 + 200.0 / 4000), 1e-12);
    EXPECT_EQ(layout.features[2].track, 1u);
    // A join that starts at 1 does not cross the origin; it meets ori there.
    EXPECT_NEAR(layout.features[3].from, 0, 1e-12);
    EXPECT_NEAR(layout.features[3].to, kTurn * 60 / 4000, 1e-12);
    EXPECT_EQ(layout.features[3].track, 0u);
    EXPECT_EQ(layout.tracks, 2u);
    EXPECT_GT(layout.TrackMiddle(0), layout.TrackMiddle(1));  // track 0 is outermost
    ASSERT_EQ(layout.regions.size(), 1u);
    EXPECT_NEAR(layout.regions[0].to - layout.regions[0].from, kTurn * 151 / 4000, 1e-12);
    // Each feature has room for its name here.
    EXPECT_EQ(layout.featureNames.size(), 4u);
}

TEST(PlasmidLayoutTest, ALinearMoleculeIsALineFromEndToEnd) {
    const PlasmidMap map{
        .name = "lambda",
        .length = 48502,
        .linear = true,
        .sites = {{"EcoRI", {21226, 26104}}, {"XbaI", {24508}}},
        .features = {{"gene", "cI", "complement(37000..38000)", {{37000, 38000}}}},
        .regions = {{21227, 26104}, {100, 200}, {150, 300}, {301, 400}, {1000, 1100}}};
    const PlasmidLayout layout = LayOutPlasmid(map, 800, 400, 12, FixedWidth);
    ASSERT_TRUE(layout.linear);
    EXPECT_DOUBLE_EQ(layout.PlaceOf(1), layout.line.left);
    EXPECT_DOUBLE_EQ(layout.PlaceOf(48503), layout.line.right);
    EXPECT_GT(layout.line.right - layout.line.left, 700);  // across the picture
    ASSERT_EQ(layout.features.size(), 1u);
    EXPECT_DOUBLE_EQ(layout.features[0].from, layout.PlaceOf(37000));
    EXPECT_DOUBLE_EQ(layout.features[0].to, layout.PlaceOf(38001));
    EXPECT_GT(layout.TrackMiddle(0), layout.line.y);  // under the line
    // Regions that overlap or meet are one stretch.
    ASSERT_EQ(layout.regions.size(), 3u);
    EXPECT_DOUBLE_EQ(layout.regions[0].from, layout.PlaceOf(100));
    EXPECT_DOUBLE_EQ(layout.regions[0].to, layout.PlaceOf(401));
    EXPECT_DOUBLE_EQ(layout.regions[1].from, layout.PlaceOf(1000));
    EXPECT_DOUBLE_EQ(layout.regions[2].from, layout.PlaceOf(21227));
    EXPECT_DOUBLE_EQ(layout.regions[2].to, layout.PlaceOf(26105));
    // The scale starts at the left end and counts on in steps.
    ASSERT_GE(layout.scale.size(), 3u);
    EXPECT_EQ(layout.scale.front().position, 1);
    EXPECT_EQ(layout.scale[2].position, 2 * layout.scale[1].position);
    ASSERT_EQ(layout.labels.size(), 3u);
    for (const PlacedLabel& label : layout.labels) {
        // Each label over its tick when nothing crowds it.
        const double over = layout.ticks[label.wishes.front()].place;
        EXPECT_LE(label.box.x, over);
        EXPECT_GE(label.box.x + label.box.width, over);
    }
}

TEST(PlasmidLayoutTest, TheScaleStepsAreRoundNumbers) {
    struct Case {
        int64_t length;
        int64_t least;
        int64_t step;
    };
    for (const Case& c : {Case{4361, 8, 500}, Case{4361, 3, 1000}, Case{5'000'000, 8, 500'000},
                          Case{48502, 6, 5000}, Case{7, 8, 1}, Case{100, 10, 10}}) {
        EXPECT_EQ(ScaleStep(c.length, c.least), c.step) << c.length << " " << c.least;
    }
}

TEST(PlasmidLayoutTest, ThePointerReadsThePositionAndTheLabelUnderIt) {
    const PlasmidMap map{.name = "p",
                         .length = 4000,
                         .linear = false,
                         .sites = {{"EcoRI", {1001}}},
                         .features = {},
                         .regions = {}};
    const PlasmidLayout layout = LayOutPlasmid(map, 641, 401, 12, FixedWidth);
    const MoleculeCircle& circle = layout.circle;
    struct Case {
        double angle;
        double radius;
        std::optional<int64_t> position;
    };
    for (const Case& c :
         {Case{0.0001, circle.radius, 1}, Case{kTurn / 4 + 1e-4, circle.radius - 3, 1001},
          Case{kTurn / 2 + 1e-4, circle.radius + 6, 2001},
          Case{kTurn * 0.99999, circle.radius, 4000},
          Case{kTurn / 4, circle.radius + 60, std::nullopt}, Case{kTurn / 4, 0, std::nullopt}}) {
        const PicturePoint point = circle.At(c.angle, c.radius);
        EXPECT_EQ(PlasmidSpotAt(layout, point).position, c.position) << c.angle << " " << c.radius;
    }
    ASSERT_EQ(layout.labels.size(), 1u);
    const PictureBox& box = layout.labels[0].box;
    const PlasmidSpot onLabel = PlasmidSpotAt(layout, {box.x + 2, box.y + 2});
    EXPECT_EQ(onLabel.label, 0u);
    EXPECT_EQ(TicksNear(layout, 1001, 3), std::vector<std::size_t>{0});
    EXPECT_TRUE(TicksNear(layout, 1300, 3).empty());
}

}  // namespace
}  // namespace tessaly
