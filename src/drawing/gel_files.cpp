// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing/gel_files.h"

#include "domain/error.h"
#include "drawing/gel_painter.h"
#include "drawing/image_png.h"
#include "drawing/picture_files.h"

namespace tessaly {

// Renders a gel to PNG or SVG bytes by joining the gel painter to an encoder, with Qt's GUI layer
// held in a private type for the renderer's whole life.
struct GelRenderer::Gui {
    OffscreenGui gui;
};

GelRenderer::GelRenderer() : gui_(std::make_unique<Gui>()) {}
// Defined here because unique_ptr needs the complete Gui to delete it.
GelRenderer::~GelRenderer() = default;

std::string GelRenderer::Png(const std::vector<GelLane>& lanes, const GelLayout& layout) const {
    const QImage image = GelImage(lanes, layout);
    // QImage is null when its size is invalid or its memory cannot be had.
    if (image.isNull()) {
        throw Error("The gel picture could not be made");
    }
    return EncodePng(image);
}

std::string GelRenderer::Svg(const std::vector<GelLane>& lanes, const GelLayout& layout) const {
    return SvgOf(layout.width, layout.height, "Virtual gel",
                 [&](QPainter& painter) { PaintGel(painter, lanes, layout); });
}

}  // namespace tessaly
