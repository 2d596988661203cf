// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/circle_labels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "analysis/label_groups.h"

namespace tessaly {

namespace {

// Wishes are split by angle into a left and a right column, sorted top to bottom, grouped where a
// column is short of room, and then stacked. Angles are computed once, and the later steps pass
// indices into the wishes, so a placed label can name the ones it shows. Grouping has to come
// before stacking, because the stacking only keeps every box inside the margins when the runs fit
// the height.
constexpr double kColumnGap = 16;   // between the circle and a column of labels
constexpr double kLeaderStart = 4;  // the leader starts this far outside the circle
constexpr double kMargin = 4;

// Half a line is taken off so that the box's middle, not its top, is level with the place.
double WantedY(const MoleculeCircle& circle, double angle, double lineHeight) {
    return circle.At(angle, circle.radius + kColumnGap).y - lineHeight / 2;
}

// Each run's top as near its wanted height as the others allow: pushed
// down below the one above, then up above the one below and the floor.
std::vector<double> StackedTops(const std::vector<double>& wanted, double lineHeight,
                                double height) {
    // The lowest top that still leaves the margin under the box: 76 for a height of 100 and lines
    // of 20.
    const double floor = height - kMargin - lineHeight;
    std::vector<double> tops(wanted.size());
    for (std::size_t g = 0; g < wanted.size(); ++g) {
        const double lowest = g == 0 ? kMargin : tops[g - 1] + lineHeight;
        tops[g] = std::max(wanted[g], lowest);
    }
    // Goes upwards because each limit needs the final top below it. With height 100 and lines of
    // 20, wishes at 50, 60 and 70 become 50, 70 and 90 in the first pass, then 36, 56 and 76 here.
    for (std::size_t g = wanted.size(); g-- > 0;) {
        const double highest = g + 1 == wanted.size() ? floor : tops[g + 1] - lineHeight;
        tops[g] = std::min(tops[g], highest);
    }
    return tops;
}

// The labels of one half of the circle, whose wishes `order` lists top to
// bottom.
void LayOutHalf(const std::vector<std::size_t>& order, bool right,
                const std::vector<LabelWish>& wishes, const std::vector<double>& angles,
                const MoleculeCircle& circle, double height, double lineHeight,
                const TextWidth& textWidth, std::vector<PlacedLabel>& placed) {
    // Rounds down to whole lines, 92 / 20 giving 4, and stays at one label even in a picture too
    // low for a line.
    const auto room = static_cast<std::size_t>(std::max(1.0, (height - 2 * kMargin) / lineHeight));
    std::vector<double> places;
    places.reserve(order.size());
    for (const std::size_t wish : order) {
        places.push_back(angles[wish]);
    }
    const std::vector<LabelRun> runs = JoinClosestNeighbours(places, room);
    std::vector<double> wanted;
    wanted.reserve(runs.size());
    for (const LabelRun& run : runs) {
        // A run aims midway between its outermost places; those between them don't count.
        wanted.push_back((WantedY(circle, places[run.first], lineHeight) +
                          WantedY(circle, places[run.last], lineHeight)) /
                         2);
    }
    const std::vector<double> tops = StackedTops(wanted, lineHeight, height);
    const double edge = right ? circle.centre.x + circle.radius + kColumnGap
                              : circle.centre.x - circle.radius - kColumnGap;
    // Measured on the left but used for both columns, which relies on the circle standing in the
    // middle.
    const double widest = circle.centre.x - circle.radius - kColumnGap - kMargin;
    for (std::size_t g = 0; g < runs.size(); ++g) {
        PlacedLabel label;
        // A run's last index is inclusive, hence the one added.
        label.wishes.assign(order.begin() + static_cast<std::ptrdiff_t>(runs[g].first),
                            order.begin() + static_cast<std::ptrdiff_t>(runs[g].last) + 1);
        label.text = RunText(wishes, order, runs[g], widest, textWidth);
        const double width = textWidth(label.text);
        // Left labels end at the edge, so their start depends on the measured width.
        label.box = {right ? edge : edge - width, tops[g], width, lineHeight};
        label.from = circle.At(angles[label.wishes.front()], circle.radius + kLeaderStart);
        label.to = {edge, tops[g] + lineHeight / 2};
        placed.push_back(std::move(label));
    }
}

}  // namespace

// Position 1 gives 0, and position 2 of 4 gives a quarter turn. A length of zero divides by one
// instead.
double MoleculeCircle::AngleOf(double position) const {
    return 2 * std::numbers::pi * (position - 1) /
           static_cast<double>(std::max<int64_t>(length, 1));
}

PicturePoint MoleculeCircle::At(double angle, double atRadius) const {
    return {centre.x + atRadius * std::sin(angle), centre.y - atRadius * std::cos(angle)};
}

std::vector<PlacedLabel> LayOutCircleLabels(const std::vector<LabelWish>& wishes,
                                            const MoleculeCircle& circle, double height,
                                            double lineHeight, const TextWidth& textWidth) {
    std::vector<double> angles;
    angles.reserve(wishes.size());
    for (const LabelWish& wish : wishes) {
        angles.push_back(circle.AngleOf(static_cast<double>(wish.position)));
    }
    std::vector<std::size_t> halves[2];
    for (std::size_t w = 0; w < wishes.size(); ++w) {
        // An angle of exactly half a turn, such as position 3 of 4, goes left.
        halves[angles[w] < std::numbers::pi ? 1 : 0].push_back(w);
    }
    std::vector<PlacedLabel> placed;
    for (const bool right : {false, true}) {
        std::vector<std::size_t>& half = halves[right ? 1 : 0];
        // Top to bottom; on the right that is clockwise, on the left the other way.
        std::stable_sort(half.begin(), half.end(), [&](std::size_t a, std::size_t b) {
            return right ? angles[a] < angles[b] : angles[a] > angles[b];
        });
        LayOutHalf(half, right, wishes, angles, circle, height, lineHeight, textWidth, placed);
    }
    return placed;
}

}  // namespace tessaly
