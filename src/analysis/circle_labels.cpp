// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/circle_labels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tessaly {

namespace {

constexpr double kColumnGap = 16;   // between the circle and a column of labels
constexpr double kLeaderStart = 4;  // the leader starts this far outside the circle
constexpr double kMargin = 4;

// The labels of one half of the circle, top to bottom.
struct Group {
    std::vector<std::size_t> wishes;
    double wantedY = 0.0;
};

double WantedY(const MoleculeCircle& circle, double angle, double lineHeight) {
    return circle.At(angle, circle.radius + kColumnGap).y - lineHeight / 2;
}

// Joins the two neighbouring groups whose places lie closest together until
// `room` labels remain.
void GroupToFit(std::vector<Group>& groups, const std::vector<double>& angles, std::size_t room) {
    while (groups.size() > std::max<std::size_t>(room, 1)) {
        std::size_t closest = 0;
        double gap = INFINITY;
        for (std::size_t g = 0; g + 1 < groups.size(); ++g) {
            const double apart =
                std::abs(angles[groups[g + 1].wishes.front()] - angles[groups[g].wishes.back()]);
            if (apart < gap) {
                gap = apart;
                closest = g;
            }
        }
        Group& upper = groups[closest];
        const Group& lower = groups[closest + 1];
        upper.wishes.insert(upper.wishes.end(), lower.wishes.begin(), lower.wishes.end());
        upper.wantedY = (upper.wantedY + lower.wantedY) / 2;
        groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(closest) + 1);
    }
}

// Each group's top as near its wanted height as the others allow: pushed
// down below the one above, then up above the one below and the floor.
std::vector<double> StackedTops(const std::vector<Group>& groups, double lineHeight,
                                double height) {
    const double floor = height - kMargin - lineHeight;
    std::vector<double> tops(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const double lowest = g == 0 ? kMargin : tops[g - 1] + lineHeight;
        tops[g] = std::max(groups[g].wantedY, lowest);
    }
    for (std::size_t g = groups.size(); g-- > 0;) {
        const double highest = g + 1 == groups.size() ? floor : tops[g + 1] - lineHeight;
        tops[g] = std::min(tops[g], highest);
    }
    return tops;
}

void LayOutHalf(std::vector<Group>& groups, bool right, const std::vector<LabelWish>& wishes,
                const std::vector<double>& angles, const MoleculeCircle& circle, double height,
                double lineHeight, const TextWidth& textWidth, std::vector<PlacedLabel>& placed) {
    const auto room = static_cast<std::size_t>(std::max(1.0, (height - 2 * kMargin) / lineHeight));
    GroupToFit(groups, angles, room);
    const std::vector<double> tops = StackedTops(groups, lineHeight, height);
    for (std::size_t g = 0; g < groups.size(); ++g) {
        PlacedLabel label;
        label.wishes = groups[g].wishes;
        for (const std::size_t wish : label.wishes) {
            label.text += (label.text.empty() ? "" : ", ") + wishes[wish].text;
        }
        const double width = textWidth(label.text);
        const double edge = right ? circle.centre.x + circle.radius + kColumnGap
                                  : circle.centre.x - circle.radius - kColumnGap;
        label.box = {right ? edge : edge - width, tops[g], width, lineHeight};
        label.from = circle.At(angles[label.wishes.front()], circle.radius + kLeaderStart);
        label.to = {edge, tops[g] + lineHeight / 2};
        placed.push_back(std::move(label));
    }
}

}  // namespace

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
    std::vector<Group> halves[2];
    for (std::size_t w = 0; w < wishes.size(); ++w) {
        const bool right = angles[w] < std::numbers::pi;
        halves[right ? 1 : 0].push_back({{w}, WantedY(circle, angles[w], lineHeight)});
    }
    std::vector<PlacedLabel> placed;
    for (const bool right : {false, true}) {
        std::vector<Group>& half = halves[right ? 1 : 0];
        // Top to bottom; on the right that is clockwise, on the left the other way.
        std::stable_sort(half.begin(), half.end(), [&](const Group& a, const Group& b) {
            const double first = angles[a.wishes.front()];
            const double second = angles[b.wishes.front()];
            return right ? first < second : first > second;
        });
        LayOutHalf(half, right, wishes, angles, circle, height, lineHeight, textWidth, placed);
    }
    return placed;
}

}  // namespace tessaly
