// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/circle_labels.h"

namespace tessaly {

// A linear molecule of n positions drawn as a line at height `y`: position 1
// at `left`, the end past position n at `right`.
struct MoleculeLine {
    double left = 0.0;
    double right = 1.0;
    double y = 0.0;
    int64_t length = 1;

    // The x of `position` (1-based; length + 1 is the right end).
    double XOf(double position) const;
};

// Lays the wishes' labels out in rows above the line, from `top` down to
// `gap` above it, `lineHeight` apart: each as near over its place as the
// labels beside it allow, in the row nearest the line where it fits, within
// the picture's `width`. Where the rows have no room for every label,
// neighbours are grouped into one label, those whose places lie closest
// together first. A label's leader runs from over its place to its box.
std::vector<PlacedLabel> LayOutLineLabels(const std::vector<LabelWish>& wishes,
                                          const MoleculeLine& line, double width, double top,
                                          double gap, double lineHeight,
                                          const TextWidth& textWidth);

}  // namespace tessaly
