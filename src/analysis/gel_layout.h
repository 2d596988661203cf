// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "analysis/gel_lanes.h"

namespace tessaly {

// The faintest band's brightness: the lightest fragment stays visible.
inline constexpr double kFaintestBand = 0.25;

// One band: the fragments of a lane whose rows fall on one pixel row.
struct GelBand {
    int32_t y = 0;
    int64_t mass = 0;  // the sum of its fragments' sizes, as stain sees it
    double brightness =
        0.0;              // kFaintestBand to 1, growing with the mass; 1 for the lane's heaviest
    bool passes = false;  // one of its fragments passes the lane's window
    int edge = 0;  // -1: larger than the ladder, drawn at the top; +1: smaller, at the bottom
    std::vector<std::size_t> fragments;  // into the lane's fragments (the ladder: its sizes)
};

struct GelLaneLayout {
    int32_t left = 0;                                    // the band's first column
    int32_t right = 0;                                   // one past its last
    int32_t pitchRight = 0;                              // one past the last column the lane owns
    std::vector<GelBand> bands;                          // ascending rows
    std::optional<std::pair<int32_t, int32_t>> bracket;  // the rows of max size and min size
};

// Where everything of a gel picture of width x height lies.
struct GelLayout {
    int32_t width = 0;
    int32_t height = 0;
    int32_t labelWidth = 0;  // the ladder's labels, left of the lanes
    int32_t wellRow = 0;
    int32_t top = 0;         // the row of the largest ladder size
    int32_t bottom = 0;      // the row of the smallest
    int32_t topEdge = 0;     // where larger sizes are drawn
    int32_t bottomEdge = 0;  // where smaller sizes are drawn
    std::vector<GelLaneLayout> lanes;
};

// The row of a size: linear in its logarithm between the ladder's largest
// size at `top` and its smallest at `bottom`; beyond them, the edge rows.
int32_t GelRowOf(int64_t size, const GelLayout& layout);

// The size whose row is `row`, between the ladder's largest and smallest
// sizes; none above or below them.
std::optional<int64_t> GelSizeAtRow(int32_t row, const GelLayout& layout);

// Lays the lanes out side by side in a picture of width x height, each
// lane's fragments in bands.
GelLayout LayOutGel(const std::vector<GelLane>& lanes, int32_t width, int32_t height);

// The width at which LayOutGel gives each of `lanes` lanes `pitch` columns.
int32_t GelWidthForPitch(std::size_t lanes, int32_t pitch);

// The lane and band under a point, if a band lies within two rows of it.
std::optional<std::pair<std::size_t, std::size_t>> GelBandAt(const GelLayout& layout, int32_t x,
                                                             int32_t y);

}  // namespace tessaly
