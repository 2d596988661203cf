// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPainter>
#include <string>

#include "analysis/plasmid_layout.h"

namespace tessaly {

// The map laid out for a picture of width x height, its labels measured in
// the font they are drawn in.
PlasmidLayout LayOutPlasmidPicture(const PlasmidMap& map, int width, int height);

// Paints the laid-out map on white: the molecule (a circle, or a line with
// its ends marked) with its scale and origin, the regions as highlighted
// stretches along it, the features as arrows coloured by their kind with
// their names, the sites as ticks with their labels (a single cutter's in
// bold), and the molecule's name and length in the circle's middle (under
// a line).
void PaintPlasmid(QPainter& painter, const PlasmidMap& map, const PlasmidLayout& layout);

// The map as an image of the layout's size, and as SVG bytes.
QImage PlasmidImage(const PlasmidMap& map, const PlasmidLayout& layout);
std::string PlasmidSvg(const PlasmidMap& map, const PlasmidLayout& layout);

}  // namespace tessaly
