// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "analysis/gel_lanes.h"
#include "analysis/gel_layout.h"
#include "analysis/plasmid_layout.h"
#include "drawing/drawing_call.h"

namespace tessaly {

// Draws through the drawing module, which is loaded from beside the program
// (or from its installed library folder) only now: the module brings Qt,
// which no other command loads. Each throws an Error when the module cannot
// be found or the drawing fails.

// The gel as PNG and or SVG bytes.
RenderResult RenderGelThroughModule(const std::vector<GelLane>& lanes, const GelLayout& layout,
                                    bool png, bool svg);

// The plasmid map laid out in a picture of width x height, and as PNG and
// or SVG bytes.
RenderResult RenderPlasmidThroughModule(const PlasmidMap& map, int width, int height, bool png,
                                        bool svg);

}  // namespace tessaly
