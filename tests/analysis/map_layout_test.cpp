// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/map_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/error.h"

namespace tessaly {
namespace {

constexpr int32_t W = 641;
constexpr int32_t H = 401;
const uint32_t kBlack = PixelOf(kMapBlack);
const uint32_t kWhite = PixelOf(kMapWhite);

MapStep Move(int32_t x, int32_t y) {
    return {MapStep::Kind::MoveTo, x, y};
}
MapStep Line(int32_t x, int32_t y) {
    return {MapStep::Kind::LineTo, x, y};
}

std::vector<MapStep> StepsOf(int32_t n, Region region) {
    const MapPicture picture = MapLayout(W, H, n, {region});
    EXPECT_EQ(picture.strokes.size(), 1u);
    EXPECT_EQ(picture.strokes[0].pen, kMapWhite);
    return picture.strokes[0].steps;
}

// Move-to (x1, y1); each row from y1 up to y2 ends at the last column and
// goes on at column 0 of the next; finally line-to (x2, y2).
std::vector<MapStep> RowByRow(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    std::vector<MapStep> steps{Move(x1, y1)};
    for (int32_t y = y1; y < y2; ++y) {
        steps.push_back(Line(W - 1, y));
        steps.push_back(Move(0, y + 1));
    }
    steps.push_back(Line(x2, y2));
    return steps;
}

TEST(MapLayoutTest, WorkedValuesOnTheMapWindowImage) {
    struct Case {
        int32_t n;
        Region region;
        std::vector<MapStep> steps;
    };
    const std::vector<Case> cases = {
        {5000, {1, 5000}, RowByRow(51, 0, 0, 401)},
        {5000, {1000, 1100}, RowByRow(128, 80, 141, 88)},
        {2, {1, 1}, {Move(320, 200), Line(320, 200)}},  // a half goes to the even neighbour
        {10, {3, 3}, {Move(192, 120), Line(192, 120)}},
        {1283, {1267, 1267}, {Move(641, 395), Line(641, 395)}},  // column W itself
        // Far past what 32-bit products allow for this image height.
        {2000000000, {1, 2000000000}, RowByRow(0, 0, 0, 401)},
        {2000000000, {1999999999, 2000000000}, RowByRow(641, 400, 0, 401)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StepsOf(c.n, c.region), c.steps)
            << "n " << c.n << " region " << c.region.First << ".." << c.region.Last;
    }
}

TEST(MapLayoutTest, NoSequenceIsADivisionByZeroBeforeAnythingIsLaidOut) {
    try {
        MapLayout(W, H, 0, {});
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()), "Floating point division by zero");
    }
}

// The columns of one row that are white, as [from, to] runs.
std::vector<std::pair<int32_t, int32_t>> WhiteRuns(const MapRaster& raster, int32_t y) {
    std::vector<std::pair<int32_t, int32_t>> runs;
    for (int32_t x = 0; x < raster.width; ++x) {
        if (raster.At(x, y) != kWhite) {
            continue;
        }
        if (!runs.empty() && runs.back().second == x - 1) {
            runs.back().second = x;
        } else {
            runs.push_back({x, x});
        }
    }
    return runs;
}

using Runs = std::vector<std::pair<int32_t, int32_t>>;

TEST(ReplayMapTest, PaintsUpToButNotIncludingEachEndPoint) {
    const MapRaster whole = ReplayMap(MapLayout(W, H, 5000, {{1, 5000}}));
    ASSERT_EQ(whole.pixels.size(), static_cast<std::size_t>(W * H));
    EXPECT_EQ(WhiteRuns(whole, 0), (Runs{{51, 639}}));
    for (int32_t y = 1; y < H; ++y) {
        ASSERT_EQ(WhiteRuns(whole, y), (Runs{{0, 639}})) << "row " << y;
    }

    // A last row ending on column W paints the last column too.
    const MapRaster edge = ReplayMap(MapLayout(W, H, 1283, {{1000, 1267}}));
    EXPECT_EQ(WhiteRuns(edge, 395), (Runs{{0, 640}}));
    EXPECT_EQ(edge.At(0, 396), kBlack);

    const MapRaster inOneRow = ReplayMap(MapLayout(W, H, 5000, {{1000, 1100}}));
    EXPECT_EQ(WhiteRuns(inOneRow, 88), (Runs{{0, 140}}));
    EXPECT_EQ(WhiteRuns(inOneRow, 80), (Runs{{128, 639}}));
    EXPECT_EQ(WhiteRuns(inOneRow, 79), Runs{});
}

TEST(ReplayMapTest, PaintsNothingForEmptyListsAndSinglePositions) {
    for (const RegionList& regions : {RegionList{}, RegionList{{3, 3}, {7, 7}}}) {
        const MapRaster raster = ReplayMap(MapLayout(W, H, 10, regions));
        for (uint32_t pixel : raster.pixels) {
            ASSERT_EQ(pixel, kBlack);
        }
    }
}

TEST(ReplayMapTest, StepsOutsideTheImageAreClipped) {
    MapPicture picture;
    picture.width = 4;
    picture.height = 2;
    MapStroke stroke;
    // Leftwards by one from column W paints column W alone, which is outside.
    stroke.steps = {Move(4, 0), Line(3, 0), Move(-2, 1), Line(2, 1), Move(1, 5), Line(3, 5)};
    picture.strokes.push_back(stroke);
    const MapRaster raster = ReplayMap(picture);
    EXPECT_EQ(WhiteRuns(raster, 0), Runs{});
    EXPECT_EQ(WhiteRuns(raster, 1), (Runs{{0, 1}}));
}

}  // namespace
}  // namespace tessaly
