// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "analysis/map_layout.h"

namespace tessaly {

// A picture's pixels as 0xFFRRGGBB words, row after row from the top, each
// row `stride` words after the one before: the layout of a MapRaster and of
// a QImage in Format_RGB32 alike. The top byte is not read.
struct PixelRows {
    const uint32_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    std::size_t stride = 0;
};

// The picture as the bytes of an 8-bit RGB PNG file: one IHDR, the IDAT
// chunks and IEND, the scanlines unfiltered and deflated at zlib's best
// compression. Every front end saves its pictures through this one encoder,
// so that the same picture gives the same bytes from each. Memory running
// out throws std::bad_alloc; any other failure of the encoder throws an
// Error "The picture cannot be encoded as PNG".
std::string EncodePng(const PixelRows& picture);

// The same of a map's raster.
std::string EncodePng(const MapRaster& raster);

}  // namespace tessaly
