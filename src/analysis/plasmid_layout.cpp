// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/plasmid_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tessaly {

namespace {

constexpr double kLabelRoom = 0.3;  // of the width, each side, kept for the labels
constexpr double kRim = 24;         // between the circle and the picture's edge, at least
constexpr double kTrackWidth = 9;

// The arc of a stretch from `first` to `last` (1-based), across the origin
// when `last` comes before `first`: its end is past the last base.
StretchArc ArcOf(const MoleculeCircle& circle, int64_t first, int64_t last) {
    const double from = circle.AngleOf(static_cast<double>(first));
    double to = circle.AngleOf(static_cast<double>(last) + 1);
    if (last < first) {
        to += 2 * std::numbers::pi;
    }
    return {from, to};
}

bool ArcsOverlap(const FeatureArc& a, const FeatureArc& b) {
    const double turn = 2 * std::numbers::pi;
    for (const double shift : {-turn, 0.0, turn}) {
        if (a.from < b.to + shift && b.from + shift < a.to) {
            return true;
        }
    }
    return false;
}

std::vector<FeatureArc> FeatureArcs(const MoleculeCircle& circle,
                                    const std::vector<Feature>& features) {
    std::vector<FeatureArc> arcs;
    for (std::size_t f = 0; f < features.size(); ++f) {
        const Feature& feature = features[f];
        if (feature.spans.empty()) {
            continue;
        }
        // A feature across the origin was split into a span ending at N
        // and one starting at 1: its arc runs from the one to the other.
        const Region& front = feature.spans.front();
        const Region& back = feature.spans.back();
        const bool across =
            feature.spans.size() > 1 && front.First == 1 && back.Last == circle.length;
        const StretchArc arc =
            across ? ArcOf(circle, back.First, front.Last) : ArcOf(circle, front.First, back.Last);
        FeatureArc placed{.feature = f,
                          .from = arc.from,
                          .to = arc.to,
                          .complement = feature.location.starts_with("complement("),
                          .track = 0};
        while (std::any_of(arcs.begin(), arcs.end(), [&](const FeatureArc& other) {
            return other.track == placed.track && ArcsOverlap(other, placed);
        })) {
            ++placed.track;
        }
        arcs.push_back(placed);
    }
    return arcs;
}

}  // namespace

PlasmidLayout LayOutPlasmid(int64_t length, const std::vector<EntrySites>& sites,
                            const std::vector<Feature>& features, const RegionList& regions,
                            double width, double height, double lineHeight,
                            const TextWidth& textWidth) {
    PlasmidLayout layout;
    const double radius = std::max(10.0, std::min(height / 2 - kRim, width * (0.5 - kLabelRoom)));
    layout.circle = {{width / 2, height / 2}, radius, std::max<int64_t>(length, 1)};
    layout.trackWidth = kTrackWidth;
    std::vector<LabelWish> wishes;
    for (std::size_t e = 0; e < sites.size(); ++e) {
        for (const int64_t position : sites[e].positions) {
            layout.ticks.push_back({.entry = e,
                                    .position = position,
                                    .angle = layout.circle.AngleOf(static_cast<double>(position)),
                                    .unique = sites[e].positions.size() == 1});
            wishes.push_back({sites[e].name + " (" + std::to_string(position) + ")", position});
        }
    }
    layout.features = FeatureArcs(layout.circle, features);
    for (const Region& region : regions) {
        layout.regions.push_back(ArcOf(layout.circle, region.First, region.Last));
    }
    layout.labels = LayOutCircleLabels(wishes, layout.circle, height, lineHeight, textWidth);
    return layout;
}

}  // namespace tessaly
