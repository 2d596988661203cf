// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QLabel>
#include <QSize>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/gel_lanes.h"
#include "analysis/gel_layout.h"

namespace tessaly::ui {

// The virtual gel of the last map's checked entries, in the picture's place
// when the map window's Gel view is chosen.
class GelView : public QLabel {
    Q_OBJECT

  public:
    explicit GelView(QWidget* parent);

    // The lanes laid out and drawn for a view of `view`'s size: wider when
    // their labels need it, and then `barHeight` lower, to leave room for
    // the scroll bar, on a gel run as `run` says. Made on any thread, as it
    // touches no control.
    struct Drawing {
        std::vector<GelLane> lanes;
        GelLayout layout;
        QImage image;
    };
    static Drawing Draw(std::vector<GelLane> lanes, QSize view, int barHeight,
                        const GelRun& run = {});
    // Shows the drawing at its own size.
    void Show(Drawing drawing);
    const QImage& Image() const { return image_; }
    const std::vector<GelLane>& Lanes() const { return lanes_; }

    // What the readout shows for a point: the band under it
    // ("DraI: 1911 bp, fragment 1163..3074"), or nothing.
    QString BandTextAt(const QPoint& point) const;

    // A point over a lane of observed bands: the entry's name, the size of
    // the band under it and the size the gel's scale gives its height.
    struct ObservedSpot {
        std::string entry;
        std::optional<int64_t> band;
        std::optional<int64_t> size;
    };
    std::optional<ObservedSpot> ObservedSpotAt(const QPoint& point) const;

  private:
    std::vector<GelLane> lanes_;
    GelLayout layout_;
    QImage image_;
};

}  // namespace tessaly::ui
