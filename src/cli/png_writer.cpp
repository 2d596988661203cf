// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/png_writer.h"

#include <zlib.h>

#include <new>
#include <string_view>

#include "domain/error.h"

namespace tessaly {

namespace {

// Encodes a raster as a PNG held in memory: the signature, then a header, a data and an end chunk.
// Pixels are laid out as plain RGB lines, deflated in one call and wrapped with a length and a
// checksum. Numbers are written high byte first, as PNG requires on every machine.
void AppendBigEndian(std::string& out, uint32_t value) {
    out.push_back(static_cast<char>(value >> 24));
    out.push_back(static_cast<char>(value >> 16));
    out.push_back(static_cast<char>(value >> 8));
    out.push_back(static_cast<char>(value));
}

// The length counts the data only, while the checksum covers type and data and so starts at
// typeAt. The end chunk, with no data, has length 0 and a checksum over its four letters.
void AppendChunk(std::string& out, std::string_view type, std::string_view data) {
    AppendBigEndian(out, static_cast<uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.append(type);
    out.append(data);
    // Taken after both appends, since either may move the string's storage.
    const auto* checked = reinterpret_cast<const Bytef*>(out.data() + typeAt);
    AppendBigEndian(out, static_cast<uint32_t>(
                             crc32(0, checked, static_cast<uInt>(type.size() + data.size()))));
}

// Scanlines of RGB triples, each preceded by filter type 0 (none).
std::string Scanlines(const MapRaster& raster) {
    std::string lines;
    // A line takes one filter byte and three bytes a pixel: 301 bytes for a width of 100.
    lines.reserve(static_cast<std::size_t>(raster.height) * (1 + 3 * raster.width));
    for (int32_t y = 0; y < raster.height; ++y) {
        lines.push_back('\0');
        for (int32_t x = 0; x < raster.width; ++x) {
            const uint32_t pixel = raster.At(x, y);
            // The top eight bits of a pixel are dropped: 0x00FF8000 gives the bytes FF, 80 and 00.
            lines.push_back(static_cast<char>(pixel >> 16));
            lines.push_back(static_cast<char>(pixel >> 8));
            lines.push_back(static_cast<char>(pixel));
        }
    }
    return lines;
}

std::string Deflate(const std::string& data) {
    // compressBound gives the worst case, so the buffer is large enough for any data of this size.
    // compress2 then sets `size` to the bytes it used, and the resize below cuts off the rest.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string packed(size, '\0');
    const int status = compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                                 reinterpret_cast<const Bytef*>(data.data()),
                                 static_cast<uLong>(data.size()), Z_BEST_COMPRESSION);
    // Running out of memory is thrown as bad_alloc, apart from the other failures, which become an
    // Error.
    if (status == Z_MEM_ERROR) {
        throw std::bad_alloc();
    }
    if (status != Z_OK) {
        throw Error("Cannot compress the picture");
    }
    packed.resize(size);
    return packed;
}

}  // namespace

std::string EncodePng(const MapRaster& raster) {
    std::string header;
    // The header must come to 13 bytes: width and height take four each, and the settings below
    // five.
    AppendBigEndian(header, static_cast<uint32_t>(raster.width));
    AppendBigEndian(header, static_cast<uint32_t>(raster.height));
    header.append({8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter set, no interlace
    std::string png("\x89PNG\r\n\x1a\n", 8);
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", Deflate(Scanlines(raster)));
    AppendChunk(png, "IEND", "");
    return png;
}

}  // namespace tessaly
