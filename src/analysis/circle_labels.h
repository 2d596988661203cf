// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tessaly {

// A point and a box of a picture, in pixels, y growing downwards.
struct PicturePoint {
    double x = 0.0;
    double y = 0.0;
};

struct PictureBox {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    bool Overlaps(const PictureBox& other) const {
        return x < other.x + other.width && other.x < x + width && y < other.y + other.height &&
               other.y < y + height;
    }
};

// A circular molecule of n positions drawn as a circle: position 1 at the
// top, the positions following clockwise.
struct MoleculeCircle {
    PicturePoint centre;
    double radius = 0.0;
    int64_t length = 1;

    // The angle of `position` (1-based), in radians clockwise from the top.
    double AngleOf(double position) const;
    // The point at `angle` on a circle of `radius` about the centre.
    PicturePoint At(double angle, double radius) const;
};

// What wants a label on the molecule: its text, the position it names, and
// the name it goes by in a label that groups it with others.
struct LabelWish {
    std::string text;
    int64_t position = 1;
    std::string name;
};

// A label as laid out: the wishes it shows (several, where too many crowd
// one stretch to show each: see RunText), its box, and the leader line from
// its first wish's place on the molecule to the box.
struct PlacedLabel {
    std::string text;
    std::vector<std::size_t> wishes;  // into the wishes, in the order of their places
    PictureBox box;
    PicturePoint from;  // just outside the circle, at the first wish's angle
    PicturePoint to;    // the box's side that faces the circle
};

// How wide a text is drawn, in pixels; the drawing layer measures it.
using TextWidth = std::function<double(const std::string&)>;

// Lays the wishes' labels out around the circle in a picture `height` high: those of the right half
// in a column right of the circle, those of the left half in one left of it, each as near the
// height of its place as the labels above and below it allow, `lineHeight` apart, so that no box
// overlaps another or the circle. Where a column has room for fewer labels
// than wish one, neighbours are grouped into one label, those whose places
// lie closest together first. The circle stands in the picture's middle, so
// a label may be as wide as the room beside it.
std::vector<PlacedLabel> LayOutCircleLabels(const std::vector<LabelWish>& wishes,
                                            const MoleculeCircle& circle, double height,
                                            double lineHeight, const TextWidth& textWidth);

}  // namespace tessaly
