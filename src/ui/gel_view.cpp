// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/gel_view.h"

#include <QPixmap>

#include "gel/gel_painter.h"
#include "texts/gel_texts.h"
#include "ui/text_codec.h"

namespace tessaly::ui {

GelView::GelView(QWidget* parent) : QLabel(parent) {
    setObjectName("GelView");
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMouseTracking(true);
}

void GelView::ShowLanes(std::vector<GelLane> lanes) {
    GelLayout layout = LayOutGel(lanes, width(), height());
    QImage image = GelImage(lanes, layout);
    setPixmap(QPixmap::fromImage(image));
    lanes_ = std::move(lanes);
    layout_ = std::move(layout);
    image_ = std::move(image);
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
