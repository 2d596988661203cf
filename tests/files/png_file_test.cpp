// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/png_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/map_layout.h"
#include "domain/error.h"
#include "support/png_reading.h"

namespace tessaly::testing {
namespace {

// A raster whose every pixel differs from its neighbours in each of its red,
// green and blue bytes, so a swapped channel, a shifted row or a lost pixel
// all show.
MapRaster PatternRaster(int32_t width, int32_t height) {
    MapRaster raster;
    raster.width = width;
    raster.height = height;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const auto red = static_cast<uint32_t>((x * 37 + y * 11) & 0xFF);
            const auto green = static_cast<uint32_t>((x * 5 + y * 71 + 3) & 0xFF);
            const auto blue = static_cast<uint32_t>((x * y * 13 + 200) & 0xFF);
            raster.pixels.push_back(0xFF000000u | red << 16 | green << 8 | blue);
        }
    }
    return raster;
}

void ExpectSamePixels(const MapRaster& expected, const MapRaster& actual) {
    ASSERT_EQ(actual.width, expected.width);
    ASSERT_EQ(actual.height, expected.height);
    ASSERT_EQ(actual.pixels.size(), expected.pixels.size());
    int mismatches = 0;
    for (int32_t y = 0; y < expected.height; ++y) {
        for (int32_t x = 0; x < expected.width; ++x) {
            if (actual.At(x, y) != expected.At(x, y) && ++mismatches <= 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << std::hex << actual.At(x, y)
                              << " instead of " << expected.At(x, y);
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(PngFileTest, LaysOutSignatureHeaderDataAndEndWithTheirCrcs) {
    const MapRaster raster = PatternRaster(7, 5);
    const std::string png = EncodePng(raster);

    ASSERT_TRUE(png.starts_with(kPngSignature));
    const std::vector<PngChunk> chunks = SplitPngChunks(png);
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    EXPECT_EQ(chunks[1].type, "IDAT");
    EXPECT_EQ(chunks[2].type, "IEND");
    for (const PngChunk& chunk : chunks) {
        EXPECT_EQ(chunk.storedCrc, CrcOf(chunk)) << chunk.type;
    }
    // Width 7 and height 5 big-endian, 8 bits per sample, colour type 2
    // (RGB), deflate, no filter method, no interlace.
    EXPECT_EQ(chunks[0].data, std::string("\0\0\0\x07\0\0\0\x05\x08\x02\0\0\0", 13));
    EXPECT_EQ(chunks[2].data, "");
    // The empty IEND chunk is the same in every PNG file.
    EXPECT_TRUE(png.ends_with(std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12)));

    // Each scanline: filter byte 0, then the red, green and blue bytes.
    const std::string lines = InflateExactly(chunks[1].data, 5 * (1 + 3 * 7));
    for (int32_t y = 0; y < 5; ++y) {
        const std::string_view line = std::string_view(lines).substr(y * 22u, 22);
        EXPECT_EQ(line[0], '\0') << "row " << y;
        for (int32_t x = 0; x < 7; ++x) {
            const uint32_t pixel = raster.At(x, y);
            EXPECT_EQ(uint8_t(line[1 + 3 * x]), uint8_t(pixel >> 16)) << x << ", " << y;
            EXPECT_EQ(uint8_t(line[2 + 3 * x]), uint8_t(pixel >> 8)) << x << ", " << y;
            EXPECT_EQ(uint8_t(line[3 + 3 * x]), uint8_t(pixel)) << x << ", " << y;
        }
    }
}

TEST(PngFileTest, RoundTripsRastersOfSeveralShapes) {
    struct Shape {
        int32_t width;
        int32_t height;
    };
    for (const Shape shape : {Shape{1, 1}, Shape{1, 9}, Shape{13, 1}, Shape{64, 3}}) {
        SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height));
        const MapRaster raster = PatternRaster(shape.width, shape.height);
        MapRaster decoded;
        ASSERT_NO_THROW(decoded = DecodeRgbPng(EncodePng(raster)));
        ExpectSamePixels(raster, decoded);
    }
}

TEST(PngFileTest, EncodesAMapPictureEveryPixelIntact) {
    // A map of a 100-base sequence with regions that wrap over many rows, one
    // that is a single position, and one that runs to the last position.
    const RegionList regions = {{1, 20}, {20, 45}, {45, 50}, {90, 100}, {100, 100}};
    const MapRaster raster = ReplayMap(MapLayout(641, 401, 100, regions));
    const std::string png = EncodePng(raster);

    MapRaster decoded;
    ASSERT_NO_THROW(decoded = DecodeRgbPng(png));
    EXPECT_EQ(decoded.width, 641);
    EXPECT_EQ(decoded.height, 401);
    ExpectSamePixels(raster, decoded);
    // Black and white only, both present.
    bool sawBlack = false;
    bool sawWhite = false;
    for (const uint32_t pixel : decoded.pixels) {
        sawBlack |= pixel == 0xFF000000u;
        sawWhite |= pixel == 0xFFFFFFFFu;
        ASSERT_TRUE(pixel == 0xFF000000u || pixel == 0xFFFFFFFFu) << std::hex << pixel;
    }
    EXPECT_TRUE(sawBlack);
    EXPECT_TRUE(sawWhite);
}

TEST(PngFileTest, ReadsRowsAStrideApartAndIgnoresTheTopByte) {
    // As a QImage hands its pixels over: rows may be padded, and the top
    // byte of each word is no colour.
    const MapRaster raster = PatternRaster(9, 4);
    constexpr std::size_t kStride = 12;
    std::vector<uint32_t> padded(kStride * 4, 0x12345678u);
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 9; ++x) {
            padded[y * kStride + x] = raster.At(x, y) & 0x00FFFFFFu;
        }
    }
    EXPECT_EQ(EncodePng(PixelRows{padded.data(), 9, 4, kStride}), EncodePng(raster));
}

TEST(PngFileTest, AnEmptyPictureIsRefused) {
    try {
        (void)EncodePng(MapRaster{});
        FAIL() << "an empty picture was encoded";
    } catch (const Error& error) {
        EXPECT_EQ(error.Message(), "The picture cannot be encoded as PNG");
    }
}

}  // namespace
}  // namespace tessaly::testing
