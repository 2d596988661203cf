// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/gel_view.h"

#include <QPixmap>

#include "drawing/gel_painter.h"
#include "texts/gel_texts.h"
#include "ui/text_codec.h"

namespace tessaly::ui {

GelView::GelView(QWidget* parent) : QLabel(parent) {
    setObjectName("GelView");
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMouseTracking(true);
}

GelView::Drawing GelView::Draw(std::vector<GelLane> lanes, QSize view, int barHeight,
                               const GelRun& run) {
    Drawing drawing;
    const int32_t width = GelWidthFittingLabels(lanes, view.width());
    const int32_t height = width > view.width() ? view.height() - barHeight : view.height();
    drawing.layout = LayOutGel(lanes, width, height, run);
    drawing.image = GelImage(lanes, drawing.layout);
    drawing.lanes = std::move(lanes);
    return drawing;
}

void GelView::Show(Drawing drawing) {
    setPixmap(QPixmap::fromImage(drawing.image));
    resize(drawing.image.size());
    lanes_ = std::move(drawing.lanes);
    layout_ = std::move(drawing.layout);
    image_ = std::move(drawing.image);
}

QString GelView::BandTextAt(const QPoint& point) const {
    const auto hit = GelBandAt(layout_, point.x(), point.y());
    if (!hit) {
        return {};
    }
    return ToQt(GelBandText(lanes_, layout_, hit->first, hit->second));
}

std::optional<GelView::ObservedSpot> GelView::ObservedSpotAt(const QPoint& point) const {
    for (std::size_t i = 0; i < lanes_.size() && i < layout_.lanes.size(); ++i) {
        const GelLaneLayout& lane = layout_.lanes[i];
        if (lanes_[i].kind != GelLane::Kind::Observed || point.x() < lane.left ||
            point.x() >= lane.right) {
            continue;
        }
        ObservedSpot spot{.entry = lanes_[i].name,
                          .band = std::nullopt,
                          .size = GelSizeAtRow(point.y(), layout_)};
        const auto hit = GelBandAt(layout_, point.x(), point.y());
        if (hit && hit->first == i) {
            const GelBand& band = lane.bands[hit->second];
            spot.band = lanes_[i].fragments[band.fragments.front()].size;
        }
        return spot;
    }
    return std::nullopt;
}

}  // namespace tessaly::ui
