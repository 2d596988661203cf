// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPainter>
#include <vector>

#include "analysis/gel_lanes.h"
#include "analysis/gel_layout.h"

namespace tessaly {

// Paints the gel laid out in `layout`: dark lanes beside the ladder and its
// labels, lane names above the wells, bands as bright as their mass with the
// passing ones in amber, each entry's window as a bracket beside its lane,
// the bands outside the resolving range faded and that range marked beside
// the ladder, and "no site" in an uncut lane.
void PaintGel(QPainter& painter, const std::vector<GelLane>& lanes, const GelLayout& layout);

// The gel as an image of the layout's size.
QImage GelImage(const std::vector<GelLane>& lanes, const GelLayout& layout);

// At least `width`, and wide enough that every lane's label is drawn whole
// over its lane.
int32_t GelWidthFittingLabels(const std::vector<GelLane>& lanes, int32_t width);

}  // namespace tessaly
