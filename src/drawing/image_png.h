// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <string>

namespace tessaly {

// The image as PNG bytes, through the one encoder of files/png_file.h that
// the command line writes its pictures with, so that a picture saved from a
// window and the same picture written by tessaly-cli are the same bytes. A
// null image is refused like an empty picture: "The picture cannot be
// encoded as PNG".
std::string EncodePng(const QImage& image);

}  // namespace tessaly
