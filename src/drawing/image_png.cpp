// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/image_png.h"

#include <cstddef>
#include <cstdint>

#include "files/png_file.h"

namespace tessaly {

std::string EncodePng(const QImage& image) {
    // Format_RGB32 holds each pixel as one 0xFFRRGGBB word, the encoder's
    // layout; an image already in it is shared, not copied.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    return EncodePng(PixelRows{reinterpret_cast<const uint32_t*>(rgb.constBits()), rgb.width(),
                               rgb.height(),
                               static_cast<std::size_t>(rgb.bytesPerLine()) / sizeof(uint32_t)});
}

}  // namespace tessaly
