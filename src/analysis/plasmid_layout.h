// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/circle_labels.h"
#include "domain/region.h"
#include "domain/sequence_record.h"

namespace tessaly {

// The sites of one checked entry on the molecule, ascending.
struct EntrySites {
    std::string name;
    std::vector<int64_t> positions;
};

// One site's tick on the circle.
struct SiteTick {
    std::size_t entry = 0;  // into the entries' sites
    int64_t position = 1;
    double angle = 0.0;
    bool unique = false;  // its entry cuts the molecule once
};

// A feature as an arc inside the circle, on the innermost track free of
// every feature it overlaps.
struct FeatureArc {
    std::size_t feature = 0;  // into the record's features
    double from = 0.0;        // angles, clockwise; `to` past `from`, beyond 2 pi across the origin
    double to = 0.0;
    bool complement = false;  // it lies on the other strand: its arrow points back
    std::size_t track = 0;    // 0 next to the circle
};

// A stretch of the map (a region) as an arc on the circle.
struct StretchArc {
    double from = 0.0;
    double to = 0.0;
};

// Everything of the plasmid map of a circular molecule of `length` bases
// in a picture of width x height.
struct PlasmidLayout {
    MoleculeCircle circle;
    double trackWidth = 0.0;
    std::vector<SiteTick> ticks;
    std::vector<FeatureArc> features;
    std::vector<StretchArc> regions;
    std::vector<PlacedLabel> labels;  // one wish per tick, in the ticks' order: "EcoRI (396)"
};

// Lays the map out: the circle in the middle, the ticks of every entry's
// sites, the features' arcs inside it and the regions' arcs on it, and the
// sites' labels around it (LayOutCircleLabels).
PlasmidLayout LayOutPlasmid(int64_t length, const std::vector<EntrySites>& sites,
                            const std::vector<Feature>& features, const RegionList& regions,
                            double width, double height, double lineHeight,
                            const TextWidth& textWidth);

}  // namespace tessaly
