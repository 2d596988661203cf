// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/gel_painter.h"

#include <QFont>
#include <QFontMetrics>
#include <algorithm>
#include <optional>

#include "texts/gel_texts.h"

namespace tessaly {

namespace {

// The font the labels are drawn in: the painter's own at 10 pixels.
QFont LabelFont(QFont font) {
    font.setPixelSize(10);
    return font;
}

const QColor kBackground(24, 24, 28);
const QColor kLane(40, 40, 46);
const QColor kWell(90, 90, 100);
const QColor kText(225, 225, 225);
const QColor kBracket(90, 190, 230);
const QColor kRange(120, 200, 120);
constexpr int kBandHeight = 3;
constexpr int kLabelRows = 11;  // the least rows between two ladder labels
constexpr double kFadedShare = 0.45;

// Amber for what passes a window, green for what was seen on the real gel.
QColor BandColour(const GelBand& band, GelLane::Kind kind) {
    QColor full(245, 245, 255);
    if (band.passes) {
        full = QColor(255, 176, 48);
    } else if (kind == GelLane::Kind::Ladder) {
        full = QColor(200, 200, 210);
    } else if (kind == GelLane::Kind::Observed) {
        full = QColor(140, 230, 150);
    }
    // Outside the resolving range a band is drawn at half its brightness.
    const double b = band.faded ? band.brightness * kFadedShare : band.brightness;
    return QColor::fromRgbF(
        static_cast<float>(kLane.redF() + (full.redF() - kLane.redF()) * b),
        static_cast<float>(kLane.greenF() + (full.greenF() - kLane.greenF()) * b),
        static_cast<float>(kLane.blueF() + (full.blueF() - kLane.blueF()) * b));
}

// The ladder's sizes beside their rows, each label whole: one that would
// touch the label above it is left out.
void PaintLadderLabels(QPainter& painter, const GelLayout& layout) {
    painter.setPen(kText);
    std::optional<int32_t> lastRow;
    for (const int64_t size : layout.ladderSizes) {
        const int32_t row = GelRowOf(size, layout);
        if (lastRow && row - *lastRow < kLabelRows) {
            continue;
        }
        painter.drawText(QRect(0, row - 7, layout.labelWidth - 4, 14),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(size));
        lastRow = row;
    }
}

// A line left of the ladder's lane from the largest size the gel resolves
// to the smallest, with a tick at each end.
void PaintResolvingRange(QPainter& painter, const GelLaneLayout& ladder, const GelLayout& layout) {
    const auto [upper, lower] = layout.rangeRows;
    const int x = ladder.left - 3;
    painter.setPen(QPen(kRange, 1));
    painter.drawLine(x, upper, x, lower);
    painter.drawLine(x, upper, x + 2, upper);
    painter.drawLine(x, lower, x + 2, lower);
}

void PaintBracket(QPainter& painter, const GelLaneLayout& lane) {
    const auto [upper, lower] = *lane.bracket;
    const int x = lane.right + 3;
    painter.setPen(QPen(kBracket, 1));
    painter.drawLine(x, upper, x, lower);
    painter.drawLine(x - 2, upper, x, upper);
    painter.drawLine(x - 2, lower, x, lower);
}

void PaintLane(QPainter& painter, const GelLane& source, const GelLaneLayout& lane,
               const GelLayout& layout) {
    const int from = lane.left;
    const int width = lane.right - lane.left;
    painter.fillRect(from, layout.wellRow, width, layout.height - layout.wellRow - 2, kLane);
    painter.fillRect(from, layout.wellRow, width, 3, kWell);
    painter.setPen(kText);
    const int pitchLeft = from - (lane.pitchRight - lane.right) / 3;
    const QRect nameBox(pitchLeft, 2, lane.pitchRight - pitchLeft, layout.wellRow - 4);
    painter.drawText(nameBox, Qt::AlignHCenter | Qt::AlignBottom,
                     painter.fontMetrics().elidedText(QString::fromStdString(LaneLabel(source)),
                                                      Qt::ElideRight, nameBox.width()));
    const bool ladder = source.kind == GelLane::Kind::Ladder;
    if (!ladder && source.fragments.empty()) {
        painter.save();
        // Whole pixels, so the text stands on the lane's middle column.
        const int middle = from + width / 2;
        const int centre = (layout.top + layout.bottom) / 2;
        painter.translate(middle, centre);
        painter.rotate(-90);
        painter.drawText(QRect(-40, -7, 80, 14), Qt::AlignCenter,
                         source.kind == GelLane::Kind::Observed ? "not read" : "no site");
        painter.restore();
    }
    for (const GelBand& band : lane.bands) {
        painter.fillRect(from + 1, band.y - kBandHeight / 2, width - 2, kBandHeight,
                         BandColour(band, source.kind));
    }
    if (lane.bracket) {
        PaintBracket(painter, lane);
    }
}

}  // namespace

void PaintGel(QPainter& painter, const std::vector<GelLane>& lanes, const GelLayout& layout) {
    painter.fillRect(0, 0, layout.width, layout.height, kBackground);
    painter.setFont(LabelFont(painter.font()));
    PaintLadderLabels(painter, layout);
    for (std::size_t i = 0; i < lanes.size() && i < layout.lanes.size(); ++i) {
        PaintLane(painter, lanes[i], layout.lanes[i], layout);
        if (lanes[i].kind == GelLane::Kind::Ladder) {
            PaintResolvingRange(painter, layout.lanes[i], layout);
        }
    }
}

int32_t GelWidthFittingLabels(const std::vector<GelLane>& lanes, int32_t width) {
    const QFontMetrics metrics(LabelFont(QFont()));
    int widest = 0;
    for (const GelLane& lane : lanes) {
        widest =
            std::max(widest, metrics.horizontalAdvance(QString::fromStdString(LaneLabel(lane))));
    }
    // A name box spans a little more than its lane's pitch; a few columns
    // keep neighbouring names apart.
    return std::max(width, GelWidthForPitch(lanes.size(), widest + 4));
}

QImage GelImage(const std::vector<GelLane>& lanes, const GelLayout& layout) {
    QImage image(layout.width, layout.height, QImage::Format_RGB32);
    QPainter painter(&image);
    PaintGel(painter, lanes, layout);
    painter.end();
    return image;
}

}  // namespace tessaly
