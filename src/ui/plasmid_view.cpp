// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/plasmid_view.h"

#include <QPixmap>
#include <string>

#include "drawing/plasmid_painter.h"
#include "ui/text_codec.h"

namespace tessaly::ui {

namespace {

// How near the pointer a tick must be to be named, in pixels.
constexpr double kTickReach = 3;

}  // namespace

PlasmidView::PlasmidView(QWidget* parent) : QLabel(parent) {
    setObjectName("PlasmidView");
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMouseTracking(true);
}

PlasmidView::Drawing PlasmidView::Draw(PlasmidMap map, QSize view) {
    Drawing drawing;
    drawing.layout = LayOutPlasmidPicture(map, view.width(), view.height());
    drawing.image = PlasmidImage(map, drawing.layout);
    drawing.map = std::move(map);
    return drawing;
}

void PlasmidView::Show(Drawing drawing) {
    setPixmap(QPixmap::fromImage(drawing.image));
    resize(drawing.image.size());
    map_ = std::move(drawing.map);
    layout_ = std::move(drawing.layout);
    image_ = std::move(drawing.image);
}

PlasmidSpot PlasmidView::SpotAt(const QPoint& point) const {
    if (image_.isNull()) {
        return {};
    }
    const QPoint pixel = point - contentsRect().topLeft();
    return PlasmidSpotAt(layout_, {pixel.x() + 0.5, pixel.y() + 0.5});
}

QString PlasmidView::SitesNear(int64_t position) const {
    std::string names;
    for (const std::size_t tick : TicksNear(layout_, position, kTickReach)) {
        const SiteTick& site = layout_.ticks[tick];
        names += (names.empty() ? "" : ", ") + map_.sites[site.entry].name + " (" +
                 std::to_string(site.position) + ")";
    }
    return ToQt(names);
}

}  // namespace tessaly::ui
