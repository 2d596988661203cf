// SPDX-License-Identifier: GPL-3.0-or-later
// The gel as it is drawn: bands where the layout puts them, in the colours
// that tell passing fragments from the rest, the window's bracket, and the
// texts of the picture.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/gel_lanes.h"
#include "analysis/gel_layout.h"
#include "drawing/gel_files.h"

namespace tessaly {
namespace {

// Draws one small gel as a PNG and as an SVG and checks colours and texts, taking positions from
// the layout instead of fixed coordinates. The layout is built from the lanes, so the lanes must
// be declared first. The helpers find a band's row and read the pixel in the middle of its lane.
// The DraI window of 1700 to 2000 passes 1911 and fails 1148, which gives one band of each colour.
class GelDrawingTest : public ::testing::Test {
  protected:
    const std::vector<GelLane> lanes_{
        LadderLane({"1 kb", {{10000, 42}, {5000, 42}, {3000, 125}, {1000, 42}, {500, 42}}}),
        {GelLane::Kind::Entry,
         "DraI",
         {{1163, 3074, 1911}, {3074, 1163, 1148}},
         SizeWindow{1700, 2000},
         {}},
        {GelLane::Kind::Entry, "NotI", {}, SizeWindow{1, 2}, {}},
        {GelLane::Kind::All, {}, {{1163, 3074, 1911}, {3074, 1163, 1148}}, std::nullopt, {}},
    };
    const GelLayout layout_ = LayOutGel(lanes_, 641, 401);
    const GelRenderer renderer_;

    QImage Png() const {
        const std::string bytes = renderer_.Png(lanes_, layout_);
        // The bytes are decoded again so that real pixels are tested, and the length is passed
        // because PNG data holds null bytes. EXPECT is used since ASSERT cannot leave a function
        // that returns a value.
        QImage image;
        EXPECT_TRUE(image.loadFromData(
            QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), "PNG"));
        return image;
    }
    // Finds a band by the row its size maps to. The lane must have at least one band, as the first
    // is returned when none matches.
    const GelBand& BandOf(std::size_t lane, int64_t size) const {
        for (const GelBand& band : layout_.lanes[lane].bands) {
            if (band.y == GelRowOf(size, layout_)) {
                return band;
            }
        }
        ADD_FAILURE() << "no band of " << size << " in lane " << lane;
        return layout_.lanes[lane].bands.front();
    }
    QColor At(const QImage& image, std::size_t lane, int32_t y) const {
        const GelLaneLayout& shown = layout_.lanes[lane];
        return image.pixelColor((shown.left + shown.right) / 2, y);
    }
};

bool IsAmber(const QColor& colour) {
    return colour.red() > colour.blue() + 60 && colour.green() > colour.blue();
}

// Black and white count as grey too, so the tests also look at lightness. Red and green are each
// held within 19 of blue, so they may differ from each other by up to 38.
bool IsGrey(const QColor& colour) {
    return std::abs(colour.red() - colour.blue()) < 20 &&
           std::abs(colour.green() - colour.blue()) < 20;
}

TEST_F(GelDrawingTest, BandsLieOnTheirRowsAndPassingOnesAreAmber) {
    const QImage image = Png();
    ASSERT_EQ(image.size(), QSize(641, 401));
    const QColor passing = At(image, 1, BandOf(1, 1911).y);
    const QColor failing = At(image, 1, BandOf(1, 1148).y);
    EXPECT_TRUE(IsAmber(passing)) << passing.name().toStdString();
    EXPECT_TRUE(IsGrey(failing) && failing.lightness() > 120) << failing.name().toStdString();
    // Between the two bands the lane is dark.
    const QColor between = At(image, 1, (BandOf(1, 1911).y + BandOf(1, 1148).y) / 2);
    EXPECT_LT(between.lightness(), 60);
    // The All lane has no window: nothing in it is amber.
    EXPECT_FALSE(IsAmber(At(image, 3, BandOf(3, 1911).y)));
    // The ladder's 3000 bp band is drawn, grey.
    const QColor ladder = At(image, 0, GelRowOf(3000, layout_));
    EXPECT_TRUE(IsGrey(ladder) && ladder.lightness() > 80) << ladder.name().toStdString();
}

TEST_F(GelDrawingTest, TheWindowIsABracketBesideItsLane) {
    const QImage image = Png();
    const GelLaneLayout& lane = layout_.lanes[1];
    ASSERT_TRUE(lane.bracket.has_value());
    const auto [upper, lower] = *lane.bracket;
    const QColor bracket = image.pixelColor(lane.right + 3, (upper + lower) / 2);
    EXPECT_GT(bracket.blue(), bracket.red() + 60) << bracket.name().toStdString();
    // Above the window's largest size the bracket's column is background.
    EXPECT_LT(image.pixelColor(lane.right + 3, upper - 10).lightness(), 60);
}

TEST_F(GelDrawingTest, TheDrawingNamesItsLanesAndSaysWhereNoSiteWasFound) {
    const std::string svg = renderer_.Svg(lanes_, layout_);
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    // The closing quote is left out so that a unit may follow the number.
    EXPECT_NE(svg.find("width=\"641"), std::string::npos) << svg.substr(0, 400);
    for (const char* text : {"Ladder", "DraI", "NotI", "All", "no site", "10000", "500"}) {
        // The angle brackets force a match of the whole text; a bare search for 500 would already
        // be met by 5000.
        EXPECT_NE(svg.find(std::string(">") + text + "<"), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace tessaly
