// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "analysis/gel_lanes.h"
#include "analysis/gel_layout.h"

namespace tessaly {

// Draws gels into PNG and SVG bytes where no window runs (the command
// line): it starts Qt's GUI layer, offscreen unless the caller chose a
// platform, for as long as it lives, so that fonts can be found.
class GelRenderer {
  public:
    GelRenderer();
    ~GelRenderer();
    GelRenderer(const GelRenderer&) = delete;
    GelRenderer& operator=(const GelRenderer&) = delete;

    std::string Png(const std::vector<GelLane>& lanes, const GelLayout& layout) const;
    std::string Svg(const std::vector<GelLane>& lanes, const GelLayout& layout) const;

  private:
    struct Gui;
    std::unique_ptr<Gui> gui_;
};

}  // namespace tessaly
