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

}  // namespace tessaly::ui
