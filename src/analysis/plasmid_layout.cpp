// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/plasmid_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace tessaly {

namespace {

constexpr double kTurn = 2 * std::numbers::pi;
constexpr double kLabelRoom = 0.3;  // of the width, each side, kept for the labels
constexpr double kRim = 24;         // between the molecule and the picture's edge, at least
constexpr double kTrackWidth = 9;
constexpr double kScaleTick = 5;     // the scale's marks reach this far in from the molecule
constexpr double kTickLength = 8;    // a site's tick reaches this far out
constexpr double kNameGap = 3;       // between the innermost track and the names
constexpr double kLineShare = 0.45;  // of the height, where a line runs
constexpr double kLabelTop = 4;
constexpr double kMarkSpacing = 6;  // the least room between two of the scale's numbers

// How far a box of `width` x `height` reaches along the radius at `angle`.
double RadialExtent(double angle, double width, double height) {
    return std::abs(std::sin(angle)) * width + std::abs(std::cos(angle)) * height;
}

double FarthestCorner(const PictureBox& box, const MoleculeCircle& circle) {
    double farthest = 0.0;
    for (const double x : {box.x, box.x + box.width}) {
        for (const double y : {box.y, box.y + box.height}) {
            farthest = std::max(farthest, std::hypot(x - circle.centre.x, y - circle.centre.y));
        }
    }
    return farthest;
}

// The box of width x height centred on the ray at `angle`, as near the rim
// as it can be with every corner within `radius` of the centre.
PictureBox BoxWithin(const MoleculeCircle& circle, double angle, double radius, double width,
                     double height) {
    const auto centredAt = [&](double distance) {
        const PicturePoint middle = circle.At(angle, distance);
        return PictureBox{middle.x - width / 2, middle.y - height / 2, width, height};
    };
    double distance = radius - RadialExtent(angle, width, height) / 2;
    PictureBox box = centredAt(distance);
    // The corners beside the ray reach a little further than its end.
    for (int pass = 0; pass < 4; ++pass) {
        const double over = FarthestCorner(box, circle) - radius;
        if (over <= 0) {
            break;
        }
        distance -= over + 0.01;
        box = centredAt(distance);
    }
    return box;
}

bool OverlapsAny(const PictureBox& box, const std::vector<PictureBox>& others) {
    return std::any_of(others.begin(), others.end(),
                       [&](const PictureBox& other) { return box.Overlaps(other); });
}

// The arc of a stretch from `first` to `last` (1-based); on a circle across
// the origin when `last` comes before `first`, its end past the last base.
StretchArc ArcOf(const PlasmidLayout& layout, int64_t first, int64_t last) {
    double to = layout.PlaceOf(static_cast<double>(last) + 1);
    if (last < first) {
        to += layout.linear ? layout.line.right - layout.line.left : kTurn;
    }
    return {layout.PlaceOf(static_cast<double>(first)), to};
}

bool ArcsOverlap(const FeatureArc& a, const FeatureArc& b, double turn) {
    for (const double shift : {-turn, 0.0, turn}) {
        if (a.from < b.to + shift && b.from + shift < a.to) {
            return true;
        }
    }
    return false;
}

std::vector<FeatureArc> FeatureArcs(const PlasmidLayout& layout,
                                    const std::vector<Feature>& features) {
    std::vector<FeatureArc> arcs;
    const double turn = layout.linear ? 0.0 : kTurn;
    for (std::size_t f = 0; f < features.size(); ++f) {
        const Feature& feature = features[f];
        if (feature.spans.empty()) {
            continue;
        }
        // A feature across the origin was split into a span ending at N
        // and one starting at 1: its arc runs from the one to the other.
        const Region& front = feature.spans.front();
        const Region& back = feature.spans.back();
        const bool across = !layout.linear && feature.spans.size() > 1 && front.First == 1 &&
                            back.Last == layout.circle.length;
        const StretchArc arc =
            across ? ArcOf(layout, back.First, front.Last) : ArcOf(layout, front.First, back.Last);
        FeatureArc placed{.feature = f,
                          .from = arc.from,
                          .to = arc.to,
                          .complement = feature.location.starts_with("complement("),
                          .track = 0};
        while (std::any_of(arcs.begin(), arcs.end(), [&](const FeatureArc& other) {
            return other.track == placed.track && ArcsOverlap(other, placed, turn);
        })) {
            ++placed.track;
        }
        arcs.push_back(placed);
    }
    return arcs;
}

std::string FeatureText(const Feature& feature) {
    return feature.name.empty() ? feature.key : feature.name;
}

// The marks of the scale at every step (and the origin on a line), those
// whose numbers would touch the one before them left out.
void LayOutScale(PlasmidLayout& layout, double lineHeight, const TextWidth& textWidth) {
    const int64_t length = layout.linear ? layout.line.length : layout.circle.length;
    const double span =
        layout.linear ? layout.line.right - layout.line.left : kTurn * layout.circle.radius;
    const int64_t step = ScaleStep(length, std::clamp<int64_t>(std::llround(span / 110), 3, 10));
    std::vector<int64_t> positions;
    if (layout.linear) {
        positions.push_back(1);
    }
    for (int64_t position = step; position <= length; position += step) {
        // On a circle the last mark would crowd the origin's.
        if (!layout.linear && length - position < step / 2) {
            break;
        }
        positions.push_back(position);
    }
    std::vector<PictureBox> kept;
    double deepest = lineHeight;
    for (const int64_t position : positions) {
        const std::string text = std::to_string(position);
        const double width = textWidth(text);
        const double place = layout.PlaceOf(static_cast<double>(position));
        PictureBox box;
        if (layout.linear) {
            box = {place - width / 2, layout.line.y + kScaleTick + 2, width, lineHeight};
        } else {
            box = BoxWithin(layout.circle, place, layout.circle.radius - kScaleTick - 2, width,
                            lineHeight);
            const PicturePoint middle{box.x + width / 2, box.y + lineHeight / 2};
            const double inner =
                std::hypot(middle.x - layout.circle.centre.x, middle.y - layout.circle.centre.y) -
                RadialExtent(place, width, lineHeight) / 2;
            deepest = std::max(deepest, layout.circle.radius - kScaleTick - 2 - inner);
        }
        const PictureBox spaced{box.x - kMarkSpacing / 2, box.y, box.width + kMarkSpacing,
                                box.height};
        if (OverlapsAny(spaced, kept)) {
            continue;
        }
        kept.push_back(spaced);
        layout.scale.push_back({position, place, text, box});
    }
    layout.scaleText = kScaleTick + 2 + deepest + 2;
}

void LayOutTracks(PlasmidLayout& layout, const std::vector<Feature>& features) {
    layout.features = FeatureArcs(layout, features);
    for (const FeatureArc& arc : layout.features) {
        layout.tracks = std::max(layout.tracks, arc.track + 1);
    }
    // Many overlapping features share the room there is, at most half the
    // radius inside the scale (a line's room below it).
    const double room = layout.linear ? layout.height - layout.line.y - layout.scaleText - 2 * kRim
                                      : (layout.circle.radius - layout.scaleText) / 2;
    layout.trackWidth = layout.tracks == 0 ? kTrackWidth
                                           : std::clamp(room / static_cast<double>(layout.tracks),
                                                        2.0, kTrackWidth);
    layout.firstTrack = layout.scaleText + layout.trackWidth / 2;
}

// The names of the features, the longest first, each at the middle of its
// arc just inside (under) the tracks, or a few lines further in where that
// place is taken.
void LayOutFeatureNames(PlasmidLayout& layout, const std::vector<Feature>& features,
                        double lineHeight, const TextWidth& textWidth) {
    std::vector<std::size_t> order(layout.features.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return layout.features[a].to - layout.features[a].from >
               layout.features[b].to - layout.features[b].from;
    });
    const double beyondTracks = layout.firstTrack +
                                (static_cast<double>(layout.tracks) - 0.5) * layout.trackWidth +
                                kNameGap;
    std::vector<PictureBox> taken{layout.middle};
    for (const std::size_t a : order) {
        const FeatureArc& arc = layout.features[a];
        const std::string text = FeatureText(features[arc.feature]);
        const double width = textWidth(text);
        const double middle = (arc.from + arc.to) / 2;
        for (int further = 0; further < 3; ++further) {
            const double depth = beyondTracks + further * lineHeight;
            PictureBox box;
            if (layout.linear) {
                box = {std::clamp(middle - width / 2, 0.0, std::max(0.0, layout.width - width)),
                       layout.line.y + depth, width, lineHeight};
                if (box.y + box.height > layout.height) {
                    break;
                }
            } else {
                const double radius = layout.circle.radius - depth;
                box = BoxWithin(layout.circle, middle, radius, width, lineHeight);
                if (FarthestCorner(box, layout.circle) > radius) {
                    continue;
                }
            }
            if (!OverlapsAny(box, taken)) {
                taken.push_back(box);
                layout.featureNames.push_back({arc.feature, text, box});
                break;
            }
        }
    }
}

// The regions' arcs, those that overlap or meet joined: a map of millions
// of regions covers a few stretches of the picture.
std::vector<StretchArc> StretchesOf(const PlasmidLayout& layout, const RegionList& regions) {
    std::vector<StretchArc> arcs;
    arcs.reserve(regions.size());
    for (const Region& region : regions) {
        arcs.push_back(ArcOf(layout, region.First, region.Last));
    }
    std::sort(arcs.begin(), arcs.end(),
              [](const StretchArc& a, const StretchArc& b) { return a.from < b.from; });
    std::vector<StretchArc> joined;
    for (const StretchArc& arc : arcs) {
        if (!joined.empty() && arc.from <= joined.back().to) {
            joined.back().to = std::max(joined.back().to, arc.to);
        } else {
            joined.push_back(arc);
        }
    }
    return joined;
}

void PlaceMolecule(PlasmidLayout& layout, const PlasmidMap& map, double lineHeight,
                   const TextWidth& textWidth) {
    const int64_t length = std::max<int64_t>(map.length, 1);
    const std::string lengthText = std::to_string(map.length) + " bp";
    const double width = std::max(textWidth(map.name), textWidth(lengthText));
    if (layout.linear) {
        layout.line = {kRim, std::max(kRim + 1, layout.width - kRim),
                       std::round(layout.height * kLineShare), length};
        // The name under everything, at the foot of the picture.
        layout.middle = {layout.width / 2 - width / 2, layout.height - kLabelTop - 2 * lineHeight,
                         width, 2 * lineHeight};
        return;
    }
    const double radius =
        std::max(10.0, std::min(layout.height / 2 - kRim, layout.width * (0.5 - kLabelRoom)));
    layout.circle = {{layout.width / 2, layout.height / 2}, radius, length};
    layout.middle = {layout.width / 2 - width / 2, layout.height / 2 - lineHeight, width,
                     2 * lineHeight};
}

}  // namespace

double PlasmidLayout::PlaceOf(double position) const {
    return linear ? line.XOf(position) : circle.AngleOf(position);
}

double PlasmidLayout::TrackMiddle(std::size_t track) const {
    const double depth = firstTrack + static_cast<double>(track) * trackWidth;
    return linear ? line.y + depth : circle.radius - depth;
}

int64_t ScaleStep(int64_t length, int64_t least) {
    int64_t best = 1;
    for (int64_t power = 1; power <= length; power *= 10) {
        for (const int64_t times : {1, 2, 5}) {
            if (length / (power * times) >= least) {
                best = power * times;
            }
        }
    }
    return best;
}

PlasmidLayout LayOutPlasmid(const PlasmidMap& map, double width, double height, double lineHeight,
                            const TextWidth& textWidth) {
    PlasmidLayout layout;
    layout.width = width;
    layout.height = height;
    layout.linear = map.linear;
    PlaceMolecule(layout, map, lineHeight, textWidth);
    std::vector<LabelWish> wishes;
    for (std::size_t e = 0; e < map.sites.size(); ++e) {
        for (const int64_t position : map.sites[e].positions) {
            layout.ticks.push_back({.entry = e,
                                    .position = position,
                                    .place = layout.PlaceOf(static_cast<double>(position)),
                                    .unique = map.sites[e].positions.size() == 1});
            wishes.push_back({map.sites[e].name + " (" + std::to_string(position) + ")", position,
                              map.sites[e].name});
        }
    }
    LayOutScale(layout, lineHeight, textWidth);
    LayOutTracks(layout, map.features);
    LayOutFeatureNames(layout, map.features, lineHeight, textWidth);
    layout.regions = StretchesOf(layout, map.regions);
    layout.labels = layout.linear
                        ? LayOutLineLabels(wishes, layout.line, width, kLabelTop, kTickLength + 4,
                                           lineHeight, textWidth)
                        : LayOutCircleLabels(wishes, layout.circle, height, lineHeight, textWidth);
    return layout;
}

PlasmidSpot PlasmidSpotAt(const PlasmidLayout& layout, PicturePoint point) {
    PlasmidSpot spot;
    for (std::size_t l = 0; l < layout.labels.size() && !spot.label; ++l) {
        const PictureBox& box = layout.labels[l].box;
        if (box.Overlaps({point.x, point.y, 0.5, 0.5})) {
            spot.label = l;
        }
    }
    const double innermost =
        layout.firstTrack + static_cast<double>(layout.tracks) * layout.trackWidth + 2;
    if (layout.linear) {
        const MoleculeLine& line = layout.line;
        const double below = point.y - line.y;
        if (point.x >= line.left && point.x < line.right && below >= -kTickLength - 4 &&
            below <= innermost) {
            const double share = (point.x - line.left) / (line.right - line.left);
            spot.position = std::clamp<int64_t>(
                static_cast<int64_t>(share * static_cast<double>(line.length)) + 1, 1, line.length);
        }
        return spot;
    }
    const MoleculeCircle& circle = layout.circle;
    const double dx = point.x - circle.centre.x;
    const double dy = point.y - circle.centre.y;
    const double distance = std::hypot(dx, dy);
    if (distance >= circle.radius - innermost && distance <= circle.radius + kTickLength + 4) {
        double angle = std::atan2(dx, -dy);
        if (angle < 0) {
            angle += kTurn;
        }
        spot.position = std::clamp<int64_t>(
            static_cast<int64_t>(angle / kTurn * static_cast<double>(circle.length)) + 1, 1,
            circle.length);
    }
    return spot;
}

std::vector<std::size_t> TicksNear(const PlasmidLayout& layout, int64_t position, double pixels) {
    const double place = layout.PlaceOf(static_cast<double>(position));
    std::vector<std::size_t> near;
    for (std::size_t t = 0; t < layout.ticks.size(); ++t) {
        double apart = std::abs(layout.ticks[t].place - place);
        if (!layout.linear) {
            apart = std::min(apart, kTurn - apart) * layout.circle.radius;
        }
        if (apart <= pixels) {
            near.push_back(t);
        }
    }
    return near;
}

}  // namespace tessaly
