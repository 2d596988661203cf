// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QLabel>
#include <QPoint>
#include <QSize>
#include <QString>
#include <optional>

#include "analysis/plasmid_layout.h"

namespace tessaly::ui {

// The plasmid map of the last map, in the picture's place when the map
// window's Plasmid view is chosen.
class PlasmidView : public QLabel {
    Q_OBJECT

  public:
    explicit PlasmidView(QWidget* parent);

    // The map laid out and drawn for a view of `view`'s size. Made on any
    // thread, as it touches no control.
    struct Drawing {
        PlasmidMap map;
        PlasmidLayout layout;
        QImage image;
    };
    static Drawing Draw(PlasmidMap map, QSize view);
    void Show(Drawing drawing);
    const QImage& Image() const { return image_; }
    const PlasmidMap& Shown() const { return map_; }
    const PlasmidLayout& Layout() const { return layout_; }

    // What lies under a point: the position along the molecule and the
    // label there, if any.
    PlasmidSpot SpotAt(const QPoint& point) const;
    // The sites whose ticks lie a few pixels or less from `position`, as
    // their labels name them: "EcoRI (4359), HindIII (29)"; empty where none.
    QString SitesNear(int64_t position) const;

  private:
    PlasmidMap map_;
    PlasmidLayout layout_;
    QImage image_;
};

}  // namespace tessaly::ui
