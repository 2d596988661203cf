// SPDX-License-Identifier: GPL-3.0-or-later
// Lays decoded regions out with MapLayout and checks the picture against a
// plain layout: every step as the stroke rule gives it (so every point lies
// within 0..W and 0..H and every segment is horizontal), one white stroke
// per region, and ReplayMap's raster equal to the inside of a plain replay
// into an image with a one-pixel margin, in which only the column just right
// of the image and the row just below it may be painted. n = 0 must fail
// with the division-by-zero error.
//
// Input: a size class, width and height (1..48 or 1..256), n, then a chain of regions inside 1..n
// as a map build makes them.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/map_layout.h"
#include "domain/error.h"
#include "fuzz_input.h"

namespace {

using tessaly::MapPicture;
using tessaly::MapStep;
using tessaly::RegionList;
using tessaly::fuzzing::Fail;
using tessaly::fuzzing::InputBytes;

struct PlainGeometry {
    int64_t width;
    int64_t height;
    int64_t n;
    long double scale;

    int64_t Row(int64_t p) const { return p * height / n; }
    // Rounded to nearest, halves to even: the default rounding mode.
    int64_t Column(int64_t p) const {
        return static_cast<int64_t>(std::nearbyintl(static_cast<long double>(p) * scale)) -
               width * Row(p);
    }
};

std::vector<MapStep> PlainSteps(const PlainGeometry& g, const tessaly::Region& region) {
    auto step = [](MapStep::Kind kind, int64_t x, int64_t y) {
        return MapStep{kind, static_cast<int32_t>(x), static_cast<int32_t>(y)};
    };
    int64_t y1 = g.Row(region.First);
    const int64_t y2 = g.Row(region.Last);
    std::vector<MapStep> steps{step(MapStep::Kind::MoveTo, g.Column(region.First), y1)};
    while (y2 > y1) {
        steps.push_back(step(MapStep::Kind::LineTo, g.width - 1, y1));
        ++y1;
        steps.push_back(step(MapStep::Kind::MoveTo, 0, y1));
    }
    steps.push_back(step(MapStep::Kind::LineTo, g.Column(region.Last), y2));
    return steps;
}

// An image one pixel wider on every side, indexed from -1, painted the
// plain way: black, then each segment's run of white.
class MarginImage {
  public:
    MarginImage(int64_t width, int64_t height)
        : width_(width),
          height_(height),
          pixels_(static_cast<std::size_t>((width + 2) * (height + 2)), kBlack) {}

    // A horizontal segment from a towards b, b itself left out.
    void PaintRow(int64_t a, int64_t b, int64_t y) {
        if (a == b) {
            return;
        }
        const int64_t from = a < b ? a : b + 1;
        const int64_t to = a < b ? b - 1 : a;
        if (from < -1 || to > width_ || y < -1 || y > height_) {
            Fail("a segment runs beyond the margin, from (" + std::to_string(from) + "," +
                 std::to_string(y) + ") to (" + std::to_string(to) + "," + std::to_string(y) + ")");
        }
        uint32_t* row = pixels_.data() + Index(0, y);
        std::fill(row + from, row + to + 1, kWhite);
    }

    // The row's pixel in column 0; columns -1 and width lie either side.
    const uint32_t* Row(int64_t y) const { return pixels_.data() + Index(0, y); }

    bool Painted(int64_t x, int64_t y) const { return pixels_[Index(x, y)] == kWhite; }

  private:
    std::size_t Index(int64_t x, int64_t y) const {
        return static_cast<std::size_t>((y + 1) * (width_ + 2) + x + 1);
    }

    static inline const uint32_t kBlack = tessaly::PixelOf(tessaly::kMapBlack);
    static inline const uint32_t kWhite = tessaly::PixelOf(tessaly::kMapWhite);

    int64_t width_;
    int64_t height_;
    std::vector<uint32_t> pixels_;
};

std::string Where(int32_t width, int32_t height, int32_t n, const RegionList& regions) {
    return "W " + std::to_string(width) + ", H " + std::to_string(height) + ", n " +
           std::to_string(n) + ", regions " + tessaly::fuzzing::Describe(regions);
}

void CheckPicture(int32_t width, int32_t height, int32_t n, const RegionList& regions) {
    const std::string where = Where(width, height, n, regions);
    const MapPicture picture = tessaly::MapLayout(width, height, n, regions);
    if (picture.width != width || picture.height != height ||
        picture.background != tessaly::kMapBlack || picture.strokes.size() != regions.size()) {
        Fail("the picture's frame or stroke count is wrong for " + where);
    }
    const PlainGeometry geometry{width, height, n,
                                 static_cast<long double>(int64_t{width} * height) / n};
    MarginImage image(width, height);
    for (std::size_t r = 0; r < regions.size(); ++r) {
        const tessaly::MapStroke& stroke = picture.strokes[r];
        const std::string which = "stroke " + std::to_string(r) + " of " + where;
        if (stroke.pen != tessaly::kMapWhite) {
            Fail(which + " is not white");
        }
        int64_t x = 0;
        int64_t y = 0;
        for (const MapStep& step : stroke.steps) {
            if (step.x < 0 || step.x > width || step.y < 0 || step.y > height) {
                Fail(which + " has the point (" + std::to_string(step.x) + "," +
                     std::to_string(step.y) + ")");
            }
            if (step.kind == MapStep::Kind::LineTo) {
                if (step.y != y) {
                    Fail(which + " has a segment that is not horizontal");
                }
                image.PaintRow(x, step.x, y);
            }
            x = step.x;
            y = step.y;
        }
        if (stroke.steps != PlainSteps(geometry, regions[r])) {
            Fail(which + " differs from the stroke rule");
        }
    }

    const tessaly::MapRaster raster = tessaly::ReplayMap(picture);
    if (raster.width != width || raster.height != height ||
        raster.pixels.size() != static_cast<std::size_t>(width) * height) {
        Fail("the raster is not " + std::to_string(width) + " x " + std::to_string(height));
    }
    // Outside the image only the column just right of it and the row just
    // below it may be painted.
    for (int64_t x = -1; x <= width; ++x) {
        if (image.Painted(x, -1)) {
            Fail("a stroke paints above the image for " + where);
        }
    }
    for (int64_t y = -1; y <= height; ++y) {
        if (image.Painted(-1, y)) {
            Fail("a stroke paints left of the image for " + where);
        }
    }
    for (int32_t y = 0; y < height; ++y) {
        const uint32_t* got = raster.pixels.data() + static_cast<std::size_t>(y) * width;
        if (!std::equal(got, got + width, image.Row(y))) {
            Fail("ReplayMap's row " + std::to_string(y) + " differs from the plain replay for " +
                 where);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    InputBytes input(data, size);
    // Mostly small images, which replay quickly; now and then a large one,
    // whose every row and column the replay and its plain model fill: one
    // of 512 by 512 cost the address sanitizer two fresh megabytes an input.
    const uint32_t largest = input.Byte() < 224 ? 48 : 256;
    const auto width = static_cast<int32_t>(input.Number(1, largest));
    const auto height = static_cast<int32_t>(input.Number(1, largest));
    const uint8_t reach = input.Byte();
    const auto n = static_cast<int32_t>(reach < 128   ? input.Number(0, 64)
                                        : reach < 224 ? input.Number(0, 1000000)
                                                      : input.Number(0, 2147483647));
    if (n == 0) {
        try {
            tessaly::MapLayout(width, height, n, RegionList{});
        } catch (const tessaly::Error& error) {
            if (error.Message() != "Floating point division by zero") {
                Fail("n = 0 failed with \"" + error.Message() + "\"");
            }
            return 0;
        }
        Fail("n = 0 did not fail");
    }
    const RegionList regions =
        tessaly::fuzzing::DecodeChain(input, static_cast<uint32_t>(n), input.Number(0, 24));
    CheckPicture(width, height, n, regions);
    return 0;
}
