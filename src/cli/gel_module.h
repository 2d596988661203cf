// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "analysis/gel_lanes.h"
#include "analysis/gel_layout.h"
#include "gel/gel_render_call.h"

namespace tessaly {

// Draws the gel as PNG and or SVG bytes through the gel module, which is
// loaded from beside the program (or from its installed library folder)
// only now: the module brings Qt, which no other command loads. Throws an
// Error when the module cannot be found or the drawing fails.
GelRenderResult RenderGelThroughModule(const std::vector<GelLane>& lanes, const GelLayout& layout,
                                       bool png, bool svg);

}  // namespace tessaly
