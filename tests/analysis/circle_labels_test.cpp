// SPDX-License-Identifier: GPL-3.0-or-later
// The labels around a circular molecule: apart from each other and from the
// circle, every wish shown once, grouped only where too many crowd.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "analysis/circle_labels.h"
#include "support/picture_geometry.h"

namespace tessaly {
namespace {

using testing::Crosses;
using testing::FixedWidth;

// An angle is the share of the circle walked since position 1: position 1001 of 4000 lies 1000
// steps on, a quarter turn or pi / 2. With y growing downwards, that puts it at x = 200 + 100 and
// y = 150, the 3 o'clock point.
TEST(CircleLabelsTest, EachPositionHasItsAngleClockwiseFromTheTop) {
    const MoleculeCircle circle{{200, 150}, 100, 4000};
    struct Case {
        int64_t position;
        double angle;
        PicturePoint point;
    };
    const double pi = std::numbers::pi;
    for (const Case& c : {Case{1, 0, {200, 50}}, Case{1001, pi / 2, {300, 150}},
                          Case{2001, pi, {200, 250}}, Case{3001, 3 * pi / 2, {100, 150}}}) {
        const double angle = circle.AngleOf(static_cast<double>(c.position));
        EXPECT_NEAR(angle, c.angle, 1e-12) << c.position;
        const PicturePoint point = circle.At(angle, circle.radius);
        EXPECT_NEAR(point.x, c.point.x, 1e-9) << c.position;
        EXPECT_NEAR(point.y, c.point.y, 1e-9) << c.position;
    }
}

TEST(CircleLabelsTest, LabelsNeverOverlapNorCrossTheCircleAndShowEveryWishOnce) {
    // The fixed seed repeats the same rounds on each run, so the round number in a failure message
    // is enough to find the layout again.
    std::mt19937 random(23);
    int grouped = 0;
    for (int round = 0; round < 400; ++round) {
        const int64_t length = 100 + static_cast<int64_t>(random() % 5'000'000);
        const double width = 400 + random() % 800;
        const double height = 200 + random() % 600;
        // The radius leaves 40 above and below the circle but ignores the width. At width 400 and
        // height 700 the centre is at x = 200 and the radius is 310, so the circle reaches past
        // the sides.
        const MoleculeCircle circle{{width / 2, height / 2}, height / 2 - 40, length};
        std::vector<LabelWish> wishes(random() % 300);
        // Some clusters, as enzymes of one site or a polylinker give.
        const int64_t cluster = 1 + static_cast<int64_t>(random() % length);
        for (LabelWish& wish : wishes) {
            // About a third of the wishes fall within 50 positions of the cluster, where
            // duplicates are likely. The minimum keeps them on the molecule: with length 100 and
            // cluster 80, an offset of 49 gives 100, not 129.
            wish.position = random() % 3 == 0
                                ? std::min(length, cluster + static_cast<int64_t>(random() % 50))
                                : 1 + static_cast<int64_t>(random() % length);
            wish.name = std::string(1 + random() % 8, 'E');
            wish.text = wish.name + " (" + std::to_string(wish.position) + ")";
        }
        const double lineHeight = 10 + random() % 6;
        const std::vector<PlacedLabel> labels =
            LayOutCircleLabels(wishes, circle, height, lineHeight, FixedWidth);
        // Counted by index into wishes, because two wishes can have the same name and position and
        // so the same text.
        std::vector<int> shown(wishes.size(), 0);
        for (std::size_t a = 0; a < labels.size(); ++a) {
            const PlacedLabel& label = labels[a];
            ASSERT_FALSE(Crosses(label.box, circle)) << "round " << round << " label " << a;
            for (std::size_t b = a + 1; b < labels.size(); ++b) {
                ASSERT_FALSE(label.box.Overlaps(labels[b].box))
                    << "round " << round << ": " << label.text << " / " << labels[b].text;
            }
            std::string text;
            // The expected text follows the label's own order of wishes, so the text shown must
            // list them in that order too.
            for (const std::size_t wish : label.wishes) {
                ++shown[wish];
                text += (text.empty() ? "" : ", ") + wishes[wish].text;
            }
            // Each wish's text where the room beside the circle holds them,
            // else a shorter summary.
            const double room = circle.centre.x - circle.radius - 20;
            // A lone wish keeps its full text even when it is wider than the room, which can be
            // negative for a tall, narrow picture. Only a group may be shortened.
            if (FixedWidth(text) <= room || label.wishes.size() == 1) {
                ASSERT_EQ(label.text, text);
            } else {
                ASSERT_LT(label.text.size(), text.size()) << label.text;
            }
            ASSERT_DOUBLE_EQ(label.box.width, FixedWidth(label.text));
            ASSERT_GE(label.box.y, 0);
            ASSERT_LE(label.box.y + label.box.height, height);
            grouped += label.wishes.size() > 1 ? 1 : 0;
        }
        ASSERT_TRUE(std::all_of(shown.begin(), shown.end(), [](int s) { return s == 1; }))
            << "round " << round;
        // Grouped only when a column cannot hold each label alone.
        const auto room = static_cast<std::size_t>((height - 8) / lineHeight);
        // This room counts lines, unlike the width of the same name above: height 200 and line
        // height 15 give 192 / 15, cut to 12. Up to 12 wishes would fit even if all stood on one
        // side, so none may be grouped.
        if (wishes.size() <= room) {
            ASSERT_EQ(labels.size(), wishes.size()) << "round " << round;
        }
    }
    // Without at least one group in the 400 rounds, the checks on grouped text would have passed
    // untested.
    EXPECT_GT(grouped, 0);
}

TEST(CircleLabelsTest, ALabelStandsLevelWithItsPlaceWhenNothingCrowdsIt) {
    const MoleculeCircle circle{{300, 200}, 120, 1000};
    // Of 1000 positions, 251 is 250 steps from the top, a quarter turn, and 751 is three quarters.
    // Both places are therefore level with the centre at y = 200.
    const std::vector<LabelWish> wishes{{"EcoRI (251)", 251, "EcoRI"},
                                        {"BamHI (751)", 751, "BamHI"}};
    const std::vector<PlacedLabel> labels = LayOutCircleLabels(wishes, circle, 400, 12, FixedWidth);
    ASSERT_EQ(labels.size(), 2u);
    for (const PlacedLabel& label : labels) {
        // At 3 and at 9 o'clock the label stands at the height of its place.
        EXPECT_NEAR(label.box.y + label.box.height / 2, 200, 1e-9) << label.text;
        EXPECT_NEAR(label.from.y, 200, 1e-9) << label.text;
        EXPECT_NEAR(label.to.y, 200, 1e-9) << label.text;
    }
    // Chosen by text, so the test does not depend on the order in which labels are returned.
    const PlacedLabel& left = labels[0].text == "BamHI (751)" ? labels[0] : labels[1];
    EXPECT_LT(left.box.x + left.box.width, 300 - 120);
}

}  // namespace
}  // namespace tessaly
