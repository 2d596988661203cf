// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "analysis/gel_lanes.h"
#include "analysis/gel_layout.h"

namespace tessaly {

// What the command line asks of the gel module, and what it gets back. Both
// sides are built from this tree by one compiler, so they share the types.
struct GelRenderRequest {
    const std::vector<GelLane>* lanes = nullptr;
    const GelLayout* layout = nullptr;
    bool png = false;
    bool svg = false;
};

struct GelRenderResult {
    std::string png;
    std::string svg;
    std::string error;  // set when the call returns non-zero
};

// The module's file name and entry point:
// int TessalyRenderGel(const GelRenderRequest*, GelRenderResult*).
inline constexpr const char* kGelModuleName = "libtessaly_gel_render.so";
inline constexpr const char* kGelRenderSymbol = "TessalyRenderGel";
using GelRenderFunction = int (*)(const GelRenderRequest*, GelRenderResult*);

}  // namespace tessaly
