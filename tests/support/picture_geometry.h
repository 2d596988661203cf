// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the tests of the pictures' layouts measure with: a font of fixed
// width, and whether a box reaches into a circle.

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/circle_labels.h"

namespace tessaly::testing {

// Seven pixels a letter, as a fixed-width font of the drawing layer would.
inline double FixedWidth(const std::string& text) {
    return 7.0 * static_cast<double>(text.size());
}

// Whether any point of `box` lies within the circle.
inline bool Crosses(const PictureBox& box, const MoleculeCircle& circle) {
    const double nearestX = std::clamp(circle.centre.x, box.x, box.x + box.width);
    const double nearestY = std::clamp(circle.centre.y, box.y, box.y + box.height);
    return std::hypot(nearestX - circle.centre.x, nearestY - circle.centre.y) <= circle.radius;
}

}  // namespace tessaly::testing
