// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/circle_labels.h"
#include "analysis/line_labels.h"
#include "domain/region.h"
#include "domain/sequence_record.h"

namespace tessaly {

// The sites of one checked entry on the molecule, ascending.
struct EntrySites {
    std::string name;
    std::vector<int64_t> positions;
};

// Everything the plasmid map shows of one molecule.
struct PlasmidMap {
    std::string name;
    int64_t length = 1;
    bool linear = false;  // drawn as a line with its two ends, not as a circle
    std::vector<EntrySites> sites;
    std::vector<Feature> features;
    RegionList regions;  // the map's regions, or the candidate stretches
};

// Places along the drawn molecule are angles (radians clockwise from the top)
// on a circle and x coordinates on a line.

// One site's tick.
struct SiteTick {
    std::size_t entry = 0;  // into the map's sites
    int64_t position = 1;
    double place = 0.0;
    bool unique = false;  // its entry cuts the molecule once
};

// A feature as an arc inside the circle (a bar under the line), on the
// track nearest the molecule that is free of every feature it overlaps.
struct FeatureArc {
    std::size_t feature = 0;  // into the map's features
    double from = 0.0;        // `to` past `from`; on a circle beyond 2 pi across the origin
    double to = 0.0;
    bool complement = false;  // it lies on the other strand: its arrow points back
    std::size_t track = 0;    // 0 next to the molecule
};

// A feature's name, where there was room for it inside the circle (under the
// line) apart from every other name; a feature with no room goes unnamed
// in the picture and is named by the pointer.
struct FeatureName {
    std::size_t feature = 0;
    std::string text;
    PictureBox box;
};

// A stretch (a region) along the molecule.
struct StretchArc {
    double from = 0.0;
    double to = 0.0;
};

// A mark of the scale: its position, its place, its number and the box the
// number is drawn in.
struct ScaleMark {
    int64_t position = 1;
    double place = 0.0;
    std::string text;
    PictureBox box;
};

// Everything of the plasmid map in a picture of width x height.
struct PlasmidLayout {
    double width = 0.0;
    double height = 0.0;
    bool linear = false;
    MoleculeCircle circle;  // of a circular molecule
    MoleculeLine line;      // of a linear one
    double trackWidth = 0.0;
    double firstTrack = 0.0;  // the radius (the depth under the line) of track 0's middle
    std::size_t tracks = 0;
    double scaleText = 0.0;  // the radius (the depth under the line) where the numbers end
    std::vector<ScaleMark> scale;
    std::vector<SiteTick> ticks;
    std::vector<FeatureArc> features;
    std::vector<FeatureName> featureNames;
    std::vector<StretchArc> regions;  // joined where they overlap or meet
    std::vector<PlacedLabel> labels;  // of the ticks, in their order: "EcoRI (396)"
    PictureBox middle;  // the name and the length: in the circle's middle, under a line

    // The place of a position (1-based; length + 1 is the line's right end).
    double PlaceOf(double position) const;
    // The middle of track `track`: a radius, or a y on the picture.
    double TrackMiddle(std::size_t track) const;
};

// Lays the map out: the molecule in the picture's middle, the ticks of every
// entry's sites with their labels outside it (LayOutCircleLabels,
// LayOutLineLabels), the scale and the features' arcs inside it (under the
// line) with their names, and the regions on it. `lineHeight` and
// `textWidth` are those of the font the labels are drawn in.
PlasmidLayout LayOutPlasmid(const PlasmidMap& map, double width, double height, double lineHeight,
                            const TextWidth& textWidth);

// The steps of a scale for a molecule of `length`: the largest of 1, 2 and 5
// times a power of ten that gives at least `least` marks besides the origin.
int64_t ScaleStep(int64_t length, int64_t least);

// What lies under a point of the picture: the position along the molecule
// (within a few pixels of it, its ticks or its features), and the label
// whose box holds the point.
struct PlasmidSpot {
    std::optional<int64_t> position;
    std::optional<std::size_t> label;
};
PlasmidSpot PlasmidSpotAt(const PlasmidLayout& layout, PicturePoint point);

// The ticks within `pixels` of a point on the molecule at `position`.
std::vector<std::size_t> TicksNear(const PlasmidLayout& layout, int64_t position, double pixels);

}  // namespace tessaly
