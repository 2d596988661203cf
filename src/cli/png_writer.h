// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "analysis/map_layout.h"

namespace tessaly {

// The raster as the bytes of an 8-bit RGB PNG file.
std::string EncodePng(const MapRaster& raster);

}  // namespace tessaly
