// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "domain/region.h"

namespace tessaly {

// The map window's picture, in pixels; the command line draws the same one.
inline constexpr int32_t kMapPictureWidth = 641;
inline constexpr int32_t kMapPictureHeight = 401;

struct MapColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    friend bool operator==(const MapColour&, const MapColour&) = default;
};

inline constexpr MapColour kMapBlack{0, 0, 0};
inline constexpr MapColour kMapWhite{255, 255, 255};

struct MapStep {
    enum class Kind : uint8_t { MoveTo, LineTo };
    Kind kind = Kind::MoveTo;
    int32_t x = 0;
    int32_t y = 0;

    friend bool operator==(const MapStep&, const MapStep&) = default;
};

// One region's run of pixels, as move-to and line-to steps in image pixels.
struct MapStroke {
    MapColour pen = kMapWhite;
    std::vector<MapStep> steps;
};

// The picture of a map: the rectangle (0, 0)-(width, height) filled with the
// background colour, then every stroke in order.
struct MapPicture {
    int32_t width = 0;
    int32_t height = 0;
    MapColour background = kMapBlack;
    std::vector<MapStroke> strokes;
};

// Lays positions 1..n row by row over a width x height strip, position p at
// strip index p x scale (scale = width x height / n, extended precision,
// rounded half to even), and gives one white stroke per region. Products are
// taken in 64 bits. Throws "Floating point division by zero" when n is 0.
MapPicture MapLayout(int32_t width, int32_t height, int32_t n, const RegionList& regions);

// The layout read backwards: the position whose strip index lies nearest the
// strip index y x width + x of the pixel, clamped to 1..n. Where a pixel
// holds several positions this is the nearest of them; 0 when n is 0.
int32_t PositionAtPixel(int32_t width, int32_t height, int32_t n, int32_t x, int32_t y);

// Row-major 0xFFRRGGBB pixels, the layout QImage::Format_RGB32 reads.
struct MapRaster {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int32_t x, int32_t y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

uint32_t PixelOf(MapColour colour);

// Paints the picture under the surface rules the strokes assume: move-to
// paints nothing; line-to paints from the current point up to, not
// including, its end point; pixels outside the image are left out.
MapRaster ReplayMap(const MapPicture& picture);

}  // namespace tessaly
