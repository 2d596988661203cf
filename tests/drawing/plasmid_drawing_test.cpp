// SPDX-License-Identifier: GPL-3.0-or-later
// The plasmid map as it is drawn: features in the colour of their kind
// where the layout puts their arcs, the regions highlighted on the
// molecule and nowhere else, and the molecule's name in the picture.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cmath>
#include <string>

#include "analysis/plasmid_layout.h"
#include "drawing/picture_files.h"
#include "drawing/plasmid_painter.h"

namespace tessaly {
namespace {

class PlasmidDrawingTest : public ::testing::Test {
  protected:
    const OffscreenGui gui_;
    const PlasmidMap map_{.name = "pTest",
                          .length = 6000,
                          .linear = false,
                          .sites = {{"EcoRI", {100}}, {"DraI", {2000, 4000}}},
                          .features = {{"CDS", "bla", "complement(500..1500)", {{500, 1500}}},
                                       {"gene", "tet", "2500..3500", {{2500, 3500}}},
                                       {"promoter", "P", "4500..5200", {{4500, 5200}}}},
                          .regions = {{1800, 2200}}};

    QColor At(const QImage& image, const PlasmidLayout& layout, double position,
              double radius) const {
        const PicturePoint point = layout.circle.At(layout.circle.AngleOf(position), radius);
        return image.pixelColor(static_cast<int>(point.x), static_cast<int>(point.y));
    }
};

TEST_F(PlasmidDrawingTest, FeaturesShowTheColourOfTheirKindOnTheirTrack) {
    const PlasmidLayout layout = LayOutPlasmidPicture(map_, 641, 401);
    const QImage image = PlasmidImage(map_, layout);
    ASSERT_EQ(image.size(), QSize(641, 401));
    const double track = layout.TrackMiddle(0);
    const QColor cds = At(image, layout, 1000, track);
    const QColor gene = At(image, layout, 3000, track);
    const QColor promoter = At(image, layout, 4850, track);
    EXPECT_GT(cds.red(), cds.blue() + 60) << cds.name().toStdString();
    EXPECT_GT(gene.green(), gene.red() + 40) << gene.name().toStdString();
    EXPECT_GT(gene.green(), gene.blue() + 40) << gene.name().toStdString();
    EXPECT_GT(promoter.blue(), promoter.red() + 60) << promoter.name().toStdString();
    // Between the features the track is bare.
    EXPECT_EQ(At(image, layout, 2000, track), QColor(Qt::white));
}

TEST_F(PlasmidDrawingTest, RegionsAreHighlightedOnTheMoleculeAndNowhereElse) {
    const PlasmidLayout layout = LayOutPlasmidPicture(map_, 641, 401);
    const QImage image = PlasmidImage(map_, layout);
    const double beside = layout.circle.radius + 3;  // on the band, off the circle's line
    const QColor inRegion = At(image, layout, 1900, beside);
    EXPECT_GT(inRegion.red(), inRegion.blue() + 60) << inRegion.name().toStdString();
    EXPECT_EQ(At(image, layout, 3000, beside), QColor(Qt::white));
    // The circle itself is drawn in ink.
    EXPECT_LT(qGray(At(image, layout, 3000, layout.circle.radius).rgb()), 128);
}

TEST_F(PlasmidDrawingTest, TheSvgNamesTheMoleculeAndItsSites) {
    const PlasmidLayout layout = LayOutPlasmidPicture(map_, 900, 640);
    const std::string svg = PlasmidSvg(map_, layout);
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    for (const char* text : {"pTest", "6000 bp", "EcoRI (100)", "DraI (2000)", "bla"}) {
        EXPECT_NE(svg.find(text), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace tessaly
