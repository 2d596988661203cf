// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A small PNG reader for the tests, over zlib alone so that it shares nothing
// with the encoder it checks: just enough of the format to take apart what
// EncodePng writes (8-bit RGB, no filtering, no interlace) and to refuse
// anything else with a reason.

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/map_layout.h"

namespace tessaly::testing {

inline constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};

struct PngChunk {
    std::string type;
    std::string data;
    uint32_t storedCrc = 0;
};

inline uint32_t ReadBigEndian(std::string_view bytes, std::size_t at) {
    if (at + 4 > bytes.size()) {
        throw std::runtime_error("the PNG ends inside a 4-byte number");
    }
    const auto byte = [&](std::size_t i) { return static_cast<uint32_t>(uint8_t(bytes[at + i])); };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

// The CRC a chunk should carry: zlib's crc32 over its type and data.
inline uint32_t CrcOf(const PngChunk& chunk) {
    const std::string covered = chunk.type + chunk.data;
    return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(covered.data()),
                                       static_cast<uInt>(covered.size())));
}

// The chunks after the signature, in file order; the bytes must end exactly
// after the last chunk.
inline std::vector<PngChunk> SplitPngChunks(std::string_view file) {
    if (!file.starts_with(kPngSignature)) {
        throw std::runtime_error("no PNG signature");
    }
    std::vector<PngChunk> chunks;
    std::size_t at = kPngSignature.size();
    while (at < file.size()) {
        const uint32_t length = ReadBigEndian(file, at);
        if (file.size() - at < std::size_t{12} + length) {
            throw std::runtime_error("the PNG ends inside a chunk");
        }
        PngChunk chunk;
        chunk.type = std::string(file.substr(at + 4, 4));
        chunk.data = std::string(file.substr(at + 8, length));
        chunk.storedCrc = ReadBigEndian(file, at + 8 + length);
        chunks.push_back(std::move(chunk));
        at += std::size_t{12} + length;
    }
    return chunks;
}

// Inflates a zlib stream that must give exactly `size` bytes.
inline std::string InflateExactly(std::string_view packed, std::size_t size) {
    std::string data(size + 1, '\0');  // one spare byte shows a stream that is too long
    uLongf produced = static_cast<uLongf>(data.size());
    const int status = uncompress(reinterpret_cast<Bytef*>(data.data()), &produced,
                                  reinterpret_cast<const Bytef*>(packed.data()),
                                  static_cast<uLong>(packed.size()));
    if (status != Z_OK) {
        throw std::runtime_error("the image data does not inflate (zlib status " +
                                 std::to_string(status) + ")");
    }
    if (produced != size) {
        throw std::runtime_error("the image data inflates to " + std::to_string(produced) +
                                 " bytes, not " + std::to_string(size));
    }
    data.resize(size);
    return data;
}

// Reads an 8-bit RGB PNG back into a raster of 0xFFRRGGBB pixels, checking
// the chunk order, every CRC, the header fields and every filter byte.
inline MapRaster DecodeRgbPng(std::string_view file) {
    const std::vector<PngChunk> chunks = SplitPngChunks(file);
    if (chunks.size() < 3 || chunks.front().type != "IHDR" || chunks.back().type != "IEND") {
        throw std::runtime_error("the chunks are not IHDR ... IEND");
    }
    std::string packed;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        const PngChunk& chunk = chunks[i];
        if (chunk.storedCrc != CrcOf(chunk)) {
            throw std::runtime_error("bad CRC on chunk " + chunk.type);
        }
        if (chunk.type == "IDAT") {
            packed += chunk.data;
        } else if (i != 0 && i + 1 != chunks.size()) {
            throw std::runtime_error("unexpected chunk " + chunk.type);
        }
    }
    const std::string& header = chunks.front().data;
    if (header.size() != 13 || header.substr(8) != std::string("\x08\x02\x00\x00\x00", 5)) {
        throw std::runtime_error("the header is not 8-bit RGB without interlace");
    }
    if (!chunks.back().data.empty()) {
        throw std::runtime_error("IEND carries data");
    }
    MapRaster raster;
    raster.width = static_cast<int32_t>(ReadBigEndian(header, 0));
    raster.height = static_cast<int32_t>(ReadBigEndian(header, 4));
    const auto width = static_cast<std::size_t>(raster.width);
    const auto height = static_cast<std::size_t>(raster.height);
    const std::size_t lineSize = 1 + 3 * width;
    const std::string lines = InflateExactly(packed, height * lineSize);
    raster.pixels.reserve(width * height);
    for (std::size_t y = 0; y < height; ++y) {
        const std::string_view line = std::string_view(lines).substr(y * lineSize, lineSize);
        if (line[0] != '\0') {
            throw std::runtime_error("scanline " + std::to_string(y) + " is filtered");
        }
        for (std::size_t x = 0; x < width; ++x) {
            const auto channel = [&](std::size_t c) {
                return static_cast<uint32_t>(uint8_t(line[1 + 3 * x + c]));
            };
            raster.pixels.push_back(0xFF000000u | channel(0) << 16 | channel(1) << 8 | channel(2));
        }
    }
    return raster;
}

}  // namespace tessaly::testing
