// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/plasmid_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPolygonF>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "drawing/picture_files.h"

namespace tessaly {

namespace {

// Measures, lays out and paints a plasmid map, as a circle or as a line, onto an image or into
// SVG. The layout is made first, with the label font's metrics, and both outputs then run the same
// painting routine over it. The helpers work in a place along the molecule and an offset across
// it, so most shapes are built once for both forms. Painting goes from back to front: regions,
// molecule, scale, features, sites, then the text in the middle.
const QColor kInk(40, 40, 48);
const QColor kLeader(150, 150, 160);
const QColor kRegion(255, 140, 0, 150);
constexpr double kTickLength = 8;
constexpr double kScaleTick = 5;
constexpr double kStepAngle = 0.01;    // of an arc's polyline, in radians
constexpr double kTickSpacing = 0.25;  // the least distance between two ticks drawn, in pixels

// Sized in pixels, so that measured and painted text agree whatever the resolution of the device.
// Layout and painting must both take their font from here, or the texts may no longer fit their
// boxes.
QFont LabelFont(bool bold) {
    QFont font;
    font.setPixelSize(10);
    font.setBold(bold);
    return font;
}

// Each kind of feature in a colour of its own; kinds not named here in a
// quiet blue-grey.
QColor FeatureColour(std::string_view key) {
    struct Kind {
        std::string_view key;
        int red, green, blue;
    };
    constexpr Kind kKinds[] = {
        {"CDS", 236, 160, 40},          {"gene", 100, 180, 100},
        {"promoter", 60, 150, 220},     {"terminator", 210, 70, 70},
        {"rep_origin", 230, 200, 60},   {"misc_feature", 165, 165, 175},
        {"primer_bind", 160, 110, 210}, {"protein_bind", 60, 180, 180},
        {"RBS", 120, 200, 230},         {"enhancer", 230, 120, 180},
    };
    for (const Kind& kind : kKinds) {
        if (kind.key == key) {
            return {kind.red, kind.green, kind.blue};
        }
    }
    return {130, 150, 180};
}

// On a line, place is an x coordinate in pixels; on a circle it is an angle in radians, with 0 at
// the top. A positive offset goes below the line or towards the centre, so on a circle of radius
// 200 an offset of -6 lies 206 from the centre.
QPointF PointAt(const PlasmidLayout& layout, double place, double off) {
    if (layout.linear) {
        return {place, layout.line.y + off};
    }
    const PicturePoint point = layout.circle.At(place, layout.circle.radius - off);
    return {point.x, point.y};
}

// The points along the molecule from `from` to `to`, `off` inside the
// circle (under the line; negative is outside, over).
QPolygonF Along(const PlasmidLayout& layout, double from, double to, double off) {
    QPolygonF points;
    if (layout.linear) {
        points << PointAt(layout, from, off) << PointAt(layout, to, off);
        return points;
    }
    // An arc of 0.025 radians takes 3 steps and so 4 points. An empty arc still takes one step,
    // which avoids dividing by zero. The end must not lie before the start, or the arc becomes a
    // single straight chord.
    const int steps = std::max(1, static_cast<int>(std::ceil((to - from) / kStepAngle)));
    for (int s = 0; s <= steps; ++s) {
        points << PointAt(layout, from + (to - from) * s / steps, off);
    }
    return points;
}

QRectF RectOf(const PictureBox& box) {
    return {box.x, box.y, box.width, box.height};
}

void PaintMolecule(QPainter& painter, const PlasmidLayout& layout) {
    painter.setPen(QPen(kInk, 2));
    // Without a brush the circle stays hollow, and the regions painted before it remain visible.
    painter.setBrush(Qt::NoBrush);
    if (layout.linear) {
        const MoleculeLine& line = layout.line;
        painter.drawLine(QPointF(line.left, line.y), QPointF(line.right, line.y));
        // The two ends, as bars across the line.
        for (const double x : {line.left, line.right}) {
            painter.drawLine(QPointF(x, line.y - 7), QPointF(x, line.y + 7));
        }
        return;
    }
    const MoleculeCircle& circle = layout.circle;
    painter.drawEllipse(QPointF(circle.centre.x, circle.centre.y), circle.radius, circle.radius);
    // The origin, as a bar across the circle at the top.
    painter.setPen(QPen(kInk, 3));
    painter.drawLine(PointAt(layout, 0, -6), PointAt(layout, 0, 6));
}

void PaintScale(QPainter& painter, const PlasmidLayout& layout) {
    painter.setPen(QPen(kInk, 1));
    painter.setFont(LabelFont(false));
    for (const ScaleMark& mark : layout.scale) {
        painter.drawLine(PointAt(layout, mark.place, 0), PointAt(layout, mark.place, kScaleTick));
        painter.drawText(RectOf(mark.box), Qt::AlignCenter, QString::fromStdString(mark.text));
    }
}

// A band along the molecule from `from` to `to`, between `inner` and `outer`
// pixels inside it (negative: outside).
QPolygonF Band(const PlasmidLayout& layout, double from, double to, double outer, double inner) {
    QPolygonF band = Along(layout, from, to, outer);
    QPolygonF back = Along(layout, from, to, inner);
    // The second edge is walked backwards so that the outline goes out along one side and returns
    // along the other; otherwise the polygon would cross itself.
    std::reverse(back.begin(), back.end());
    return band + back;
}

void PaintRegions(QPainter& painter, const PlasmidLayout& layout) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(kRegion);
    // At least a pixel long, so that a one-base region shows.
    const double least = layout.linear ? 1.0 : 1.0 / layout.circle.radius;
    // On a circle of radius 200 the least length is 0.005 radians, so a region from 1.000 to 1.001
    // is drawn up to 1.005.
    for (const StretchArc& region : layout.regions) {
        painter.drawPolygon(
            Band(layout, region.from, std::max(region.to, region.from + least), -5, 5));
    }
}

// The arc of a feature with its arrowhead at the end its strand reads to.
void PaintFeature(QPainter& painter, const PlasmidLayout& layout, const FeatureArc& arc,
                  const QColor& colour) {
    // The track's middle is a y coordinate on a line and a radius on a circle. The next line turns
    // either into an offset from the molecule: radius 200 and middle 180 give 20.
    const double middle = layout.TrackMiddle(arc.track);
    const double off = layout.linear ? middle - layout.line.y : layout.circle.radius - middle;
    // Leaves a pixel free on each side of the track, but keeps narrow tracks visible: a width of
    // 12 gives 5.
    const double half = std::max(1.0, layout.trackWidth / 2 - 1);
    const double perPixel = layout.linear ? 1.0 : 1.0 / std::max(1.0, middle);
    // The head is 1.6 half-widths long, but takes at most half of the feature. With a half-width
    // of 5 at radius 160 that is 8 pixels, or 0.05 radians; a feature of only 0.06 radians gets a
    // head of 0.03.
    const double head = std::min((arc.to - arc.from) / 2, half * 1.6 * perPixel);
    const double tip = arc.complement ? arc.from : arc.to;
    const double base = arc.complement ? arc.from + head : arc.to - head;
    // The body stops where the head begins. On the complement strand the head is at the start, so
    // the body runs from base to the end; either way the places ascend, as Along needs.
    QPolygonF body =
        Along(layout, arc.complement ? base : arc.from, arc.complement ? arc.to : base, off - half);
    QPolygonF inner =
        Along(layout, arc.complement ? base : arc.from, arc.complement ? arc.to : base, off + half);
    std::reverse(inner.begin(), inner.end());
    QPolygonF outline = body + inner;
    QPolygonF arrow;
    // The head's base stands one pixel beyond the body on both sides.
    arrow << PointAt(layout, base, off - half - 1) << PointAt(layout, tip, off)
          << PointAt(layout, base, off + half + 1);
    painter.setPen(QPen(colour.darker(140), 0.8));
    painter.setBrush(colour);
    painter.drawPolygon(outline);
    painter.drawPolygon(arrow);
}

// Each arc holds an index into map.features, so the layout must have been made from this same map.
// Names are written after all the arcs, so that no arc covers a name.
void PaintFeatures(QPainter& painter, const PlasmidMap& map, const PlasmidLayout& layout) {
    for (const FeatureArc& arc : layout.features) {
        PaintFeature(painter, layout, arc, FeatureColour(map.features[arc.feature].key));
    }
    painter.setFont(LabelFont(false));
    painter.setPen(kInk);
    for (const FeatureName& name : layout.featureNames) {
        painter.drawText(RectOf(name.box), Qt::AlignCenter, QString::fromStdString(name.text));
    }
}

// The wishes are indexes into layout.ticks. A label without wishes counts as unique.
bool AllUnique(const PlasmidLayout& layout, const PlacedLabel& label) {
    return std::all_of(label.wishes.begin(), label.wishes.end(),
                       [&](std::size_t wish) { return layout.ticks[wish].unique; });
}

void PaintSites(QPainter& painter, const PlasmidLayout& layout) {
    // A genome's hundreds of thousands of ticks share the molecule's few
    // hundred pixels: each spot is drawn once, all in one call per pen.
    const double pixel = layout.linear ? 1.0 : 1.0 / layout.circle.radius;
    // Unique sites come second, so their thicker ticks lie on top of the others.
    for (const bool unique : {false, true}) {
        std::vector<double> places;
        for (const SiteTick& tick : layout.ticks) {
            if (tick.unique == unique) {
                places.push_back(tick.place);
            }
        }
        // Sorted, each place needs comparing only with the last one drawn.
        std::sort(places.begin(), places.end());
        QVector<QLineF> lines;
        double last = -std::numeric_limits<double>::infinity();
        for (const double place : places) {
            // The distance is taken from the last tick drawn, not the last one seen. On a line,
            // 100.0 is drawn, 100.1 is skipped and 100.3 is drawn. Starting from minus infinity
            // lets the first tick through.
            if (place - last >= kTickSpacing * pixel) {
                lines.append(
                    QLineF(PointAt(layout, place, 0), PointAt(layout, place, -kTickLength)));
                last = place;
            }
        }
        painter.setPen(QPen(kInk, unique ? 2 : 1));
        painter.drawLines(lines);
    }
    painter.setPen(QPen(kLeader, 1));
    // All leaders are drawn before the first label box, or a later leader could run across a
    // finished text.
    for (const PlacedLabel& label : layout.labels) {
        painter.drawLine(QPointF(label.from.x, label.from.y), QPointF(label.to.x, label.to.y));
    }
    // Each label on white, over any leader that passes behind it.
    for (const PlacedLabel& label : layout.labels) {
        painter.fillRect(RectOf(label.box), Qt::white);
        painter.setPen(kInk);
        // Bold marks a label whose sites are all unique; the box was measured in bold, so it fits
        // both faces.
        painter.setFont(LabelFont(AllUnique(layout, label)));
        painter.drawText(RectOf(label.box), Qt::AlignCenter, QString::fromStdString(label.text));
    }
}

void PaintMiddle(QPainter& painter, const PlasmidMap& map, const PlasmidLayout& layout) {
    const PictureBox& box = layout.middle;
    const QRectF upper(box.x, box.y, box.width, box.height / 2);
    const QRectF lower(box.x, box.y + box.height / 2, box.width, box.height / 2);
    painter.setPen(kInk);
    painter.setFont(LabelFont(true));
    painter.drawText(upper, Qt::AlignCenter, QString::fromStdString(map.name));
    painter.setFont(LabelFont(false));
    painter.drawText(lower, Qt::AlignCenter,
                     QString::fromStdString(std::to_string(map.length) + " bp"));
}

}  // namespace

// Needs a running GUI application, since it measures fonts. Sizes are rounded up and padded to
// keep text off the edges of its box: a text 41.3 pixels wide asks for 44.
PlasmidLayout LayOutPlasmidPicture(const PlasmidMap& map, int width, int height) {
    // Labels are measured in bold, the wider face, so that a box holds its
    // text in either.
    const QFontMetricsF metrics(LabelFont(true));
    return LayOutPlasmid(
        map, width, height, std::ceil(metrics.height()) + 1, [&metrics](const std::string& text) {
            return std::ceil(metrics.horizontalAdvance(QString::fromStdString(text))) + 2;
        });
}

void PaintPlasmid(QPainter& painter, const PlasmidMap& map, const PlasmidLayout& layout) {
    painter.fillRect(QRectF(0, 0, layout.width, layout.height), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintRegions(painter, layout);
    PaintMolecule(painter, layout);
    PaintScale(painter, layout);
    PaintFeatures(painter, map, layout);
    PaintSites(painter, layout);
    PaintMiddle(painter, map, layout);
}

QImage PlasmidImage(const PlasmidMap& map, const PlasmidLayout& layout) {
    // QImage leaves new pixels uninitialised; the white fill that opens PaintPlasmid sets them
    // all.
    QImage image(static_cast<int>(layout.width), static_cast<int>(layout.height),
                 QImage::Format_RGB32);
    QPainter painter(&image);
    PaintPlasmid(painter, map, layout);
    // Painting is finished explicitly before the image is handed back.
    painter.end();
    return image;
}

// Takes its size from the layout as PlasmidImage does, so both formats show the same picture. An
// Error from SvgOf passes through to the caller.
std::string PlasmidSvg(const PlasmidMap& map, const PlasmidLayout& layout) {
    return SvgOf(static_cast<int>(layout.width), static_cast<int>(layout.height), "Plasmid map",
                 [&](QPainter& painter) { PaintPlasmid(painter, map, layout); });
}

}  // namespace tessaly
