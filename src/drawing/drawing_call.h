// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "analysis/gel_lanes.h"
#include "analysis/gel_layout.h"
#include "analysis/plasmid_layout.h"

namespace tessaly {

// What the command line asks of the drawing module, and what it gets back.
// Both sides are built from this tree by one compiler, so they share the
// types.
struct GelRenderRequest {
    const std::vector<GelLane>* lanes = nullptr;
    const GelLayout* layout = nullptr;
    bool png = false;
    bool svg = false;
};

struct PlasmidRenderRequest {
    const PlasmidMap* map = nullptr;
    int width = 0;
    int height = 0;
    bool png = false;
    bool svg = false;
};

struct RenderResult {
    std::string png;
    std::string svg;
    std::string error;     // set when the call returns non-zero
    PlasmidLayout layout;  // of a plasmid map, as drawn
};

// The module's file name and entry points:
// int TessalyRenderGel(const GelRenderRequest*, RenderResult*) and
// int TessalyRenderPlasmid(const PlasmidRenderRequest*, RenderResult*).
inline constexpr const char* kDrawingModuleName = "libtessaly_drawing.so";
inline constexpr const char* kGelRenderSymbol = "TessalyRenderGel";
inline constexpr const char* kPlasmidRenderSymbol = "TessalyRenderPlasmid";
using GelRenderFunction = int (*)(const GelRenderRequest*, RenderResult*);
using PlasmidRenderFunction = int (*)(const PlasmidRenderRequest*, RenderResult*);

}  // namespace tessaly
