// SPDX-License-Identifier: GPL-3.0-or-later
// The PNG encoding is libpng's. libpng reports its errors by longjmp, which
// skips the destructors of whatever C++ objects it jumps over: the steps it
// may jump out of run in RunEncoder, whose frame holds none, and a failure
// of the C++ side (a full memory) is turned into a libpng error where it
// happens and into an exception once libpng has returned.
#include "files/png_file.h"

#include <png.h>

#include <csetjmp>
#include <new>
#include <utility>
#include <vector>

#include "domain/error.h"

namespace tessaly {

namespace {

constexpr int kBestCompression = 9;

// Where the encoder's bytes go, and whether appending them failed.
struct PngSink {
    std::string bytes;
    bool outOfMemory = false;
};

void AppendToSink(png_structp png, png_bytep data, png_size_t size) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    try {
        sink->bytes.append(reinterpret_cast<const char*>(data), size);
    } catch (const std::bad_alloc&) {
        sink->outOfMemory = true;
    }
    if (sink->outOfMemory) {
        png_error(png, "out of memory");
    }
}

void FlushNothing(png_structp /*png*/) {}

// libpng's own texts never reach the user: the caller throws its own.
[[noreturn]] void StopEncoder(png_structp png, png_const_charp /*message*/) {
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// Runs libpng over `scanlines`, `height` rows of `rowSize` bytes each;
// returns false when libpng stopped with an error.
bool RunEncoder(png_structp png, png_infop info, PngSink& sink, const unsigned char* scanlines,
                png_uint_32 width, png_uint_32 height, std::size_t rowSize) {
    if (setjmp(png_jmpbuf(png)) != 0) {
        return false;
    }
    png_set_write_fn(png, &sink, AppendToSink, FlushNothing);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, kBestCompression);
    png_write_info(png, info);
    for (png_uint_32 y = 0; y < height; ++y) {
        png_write_row(png, scanlines + y * rowSize);
    }
    png_write_end(png, info);
    return true;
}

// The rows as RGB triples, as the PNG's scanlines hold them.
std::vector<unsigned char> RgbRows(const PixelRows& picture) {
    const auto width = static_cast<std::size_t>(picture.width);
    const auto height = static_cast<std::size_t>(picture.height);
    std::vector<unsigned char> rows(width * height * 3);
    unsigned char* out = rows.data();
    for (std::size_t y = 0; y < height; ++y) {
        const uint32_t* row = picture.pixels + y * picture.stride;
        for (std::size_t x = 0; x < width; ++x) {
            *out++ = static_cast<unsigned char>(row[x] >> 16);
            *out++ = static_cast<unsigned char>(row[x] >> 8);
            *out++ = static_cast<unsigned char>(row[x]);
        }
    }
    return rows;
}

// Owns libpng's state and frees it on every path.
class PngWriter {
  public:
    PngWriter()
        : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, StopEncoder, IgnoreWarning)),
          info_(png_ != nullptr ? png_create_info_struct(png_) : nullptr) {
        if (info_ == nullptr) {
            Free();
            throw std::bad_alloc();
        }
    }
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;
    ~PngWriter() { Free(); }

    png_structp Png() const { return png_; }
    png_infop Info() const { return info_; }

  private:
    void Free() { png_destroy_write_struct(&png_, &info_); }

    png_structp png_;
    png_infop info_;
};

}  // namespace

std::string EncodePng(const PixelRows& picture) {
    const std::vector<unsigned char> scanlines = RgbRows(picture);
    PngWriter writer;
    PngSink sink;
    const bool encoded = RunEncoder(writer.Png(), writer.Info(), sink, scanlines.data(),
                                    static_cast<png_uint_32>(picture.width),
                                    static_cast<png_uint_32>(picture.height),
                                    static_cast<std::size_t>(picture.width) * 3);
    if (sink.outOfMemory) {
        throw std::bad_alloc();
    }
    if (!encoded) {
        throw Error("The picture cannot be encoded as PNG");
    }
    return std::move(sink.bytes);
}

std::string EncodePng(const MapRaster& raster) {
    return EncodePng(PixelRows{raster.pixels.data(), raster.width, raster.height,
                               static_cast<std::size_t>(raster.width)});
}

}  // namespace tessaly
