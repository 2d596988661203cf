// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/map_layout.h"

#include <algorithm>
#include <cmath>

#include "domain/error.h"

namespace tessaly {

namespace {

// Nearest integer, halves to the even neighbour, whatever rounding mode the
// floating-point unit is in.
int64_t RoundHalfToEven(long double value) {
    const long double below = std::floor(value);
    const long double fraction = value - below;
    auto result = static_cast<int64_t>(below);
    if (fraction > 0.5L || (fraction == 0.5L && result % 2 != 0)) {
        ++result;
    }
    return result;
}

class StripGeometry {
  public:
    StripGeometry(int32_t width, int32_t height, int32_t n)
        : width_(width),
          height_(height),
          n_(n),
          scale_(static_cast<long double>(int64_t{width} * height) / n) {}

    int32_t Row(int32_t p) const { return static_cast<int32_t>(int64_t{p} * height_ / n_); }

    int32_t Column(int32_t p) const {
        const int64_t strip = RoundHalfToEven(static_cast<long double>(p) * scale_);
        return static_cast<int32_t>(strip - int64_t{width_} * Row(p));
    }

    MapStroke StrokeOf(const Region& region) const {
        const int32_t x1 = Column(region.First);
        int32_t y1 = Row(region.First);
        const int32_t x2 = Column(region.Last);
        const int32_t y2 = Row(region.Last);
        MapStroke stroke;
        stroke.steps.reserve(2 * static_cast<std::size_t>(std::max(0, y2 - y1)) + 2);
        stroke.steps.push_back({MapStep::Kind::MoveTo, x1, y1});
        while (y2 > y1) {
            stroke.steps.push_back({MapStep::Kind::LineTo, width_ - 1, y1});
            ++y1;
            stroke.steps.push_back({MapStep::Kind::MoveTo, 0, y1});
        }
        stroke.steps.push_back({MapStep::Kind::LineTo, x2, y2});
        return stroke;
    }

  private:
    int32_t width_;
    int32_t height_;
    int32_t n_;
    long double scale_;
};

class RasterPainter {
  public:
    explicit RasterPainter(MapRaster& raster) : raster_(raster) {}

    void Fill(uint32_t pixel) { std::fill(raster_.pixels.begin(), raster_.pixels.end(), pixel); }

    void Replay(const MapStroke& stroke) {
        const uint32_t pixel = PixelOf(stroke.pen);
        for (const MapStep& step : stroke.steps) {
            if (step.kind == MapStep::Kind::LineTo) {
                PaintSegment(x_, y_, step.x, step.y, pixel);
            }
            x_ = step.x;
            y_ = step.y;
        }
    }

  private:
    void Plot(int64_t x, int64_t y, uint32_t pixel) {
        if (x >= 0 && y >= 0 && x < raster_.width && y < raster_.height) {
            raster_.pixels[static_cast<std::size_t>(y * raster_.width + x)] = pixel;
        }
    }

    // Bresenham's line from (x0, y0) towards (x1, y1), the end point left out.
    void PaintSegment(int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t pixel) {
        if (y0 == y1) {
            PaintRow(x0, x1, y0, pixel);
            return;
        }
        const int64_t dx = std::abs(x1 - x0);
        const int64_t dy = -std::abs(y1 - y0);
        const int64_t sx = x0 < x1 ? 1 : -1;
        const int64_t sy = y0 < y1 ? 1 : -1;
        int64_t error = dx + dy;
        while (x0 != x1 || y0 != y1) {
            Plot(x0, y0, pixel);
            const int64_t twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                x0 += sx;
            }
            if (twice <= dx) {
                error += dx;
                y0 += sy;
            }
        }
    }

    // A horizontal run: columns from x0 towards x1, x1 itself left out.
    void PaintRow(int64_t x0, int64_t x1, int64_t y, uint32_t pixel) {
        if (y < 0 || y >= raster_.height || x0 == x1) {
            return;
        }
        int64_t from = x0 < x1 ? x0 : x1 + 1;
        int64_t to = x0 < x1 ? x1 - 1 : x0;
        from = std::max<int64_t>(from, 0);
        to = std::min<int64_t>(to, raster_.width - 1);
        uint32_t* row = raster_.pixels.data() + y * raster_.width;
        for (int64_t x = from; x <= to; ++x) {
            row[x] = pixel;
        }
    }

    MapRaster& raster_;
    int32_t x_ = 0;
    int32_t y_ = 0;
};

}  // namespace

MapPicture MapLayout(int32_t width, int32_t height, int32_t n, const RegionList& regions) {
    if (n == 0) {
        throw Error("Floating point division by zero");
    }
    const StripGeometry geometry(width, height, n);
    MapPicture picture;
    picture.width = width;
    picture.height = height;
    picture.strokes.reserve(regions.size());
    for (const Region& region : regions) {
        picture.strokes.push_back(geometry.StrokeOf(region));
    }
    return picture;
}

uint32_t PixelOf(MapColour colour) {
    return 0xFF000000u | (uint32_t{colour.red} << 16) | (uint32_t{colour.green} << 8) |
           uint32_t{colour.blue};
}

MapRaster ReplayMap(const MapPicture& picture) {
    MapRaster raster;
    raster.width = std::max(picture.width, 0);
    raster.height = std::max(picture.height, 0);
    raster.pixels.resize(static_cast<std::size_t>(raster.width) *
                         static_cast<std::size_t>(raster.height));
    RasterPainter painter(raster);
    painter.Fill(PixelOf(picture.background));
    for (const MapStroke& stroke : picture.strokes) {
        painter.Replay(stroke);
    }
    return raster;
}

int32_t PositionAtPixel(int32_t width, int32_t height, int32_t n, int32_t x, int32_t y) {
    if (n <= 0) {
        return 0;
    }
    const long double scale = static_cast<long double>(int64_t{width} * height) / n;
    const long double strip = static_cast<long double>(int64_t{y} * width + x);
    const int64_t position = RoundHalfToEven(strip / scale);
    return static_cast<int32_t>(std::clamp<int64_t>(position, 1, n));
}

}  // namespace tessaly
