// SPDX-License-Identifier: GPL-3.0-or-later
// The entry points the command line finds in the drawing module.
#include <exception>

#include "domain/error.h"
#include "drawing/drawing_call.h"
#include "drawing/gel_files.h"
#include "drawing/image_png.h"
#include "drawing/picture_files.h"
#include "drawing/plasmid_painter.h"

namespace {

// Nothing may be thrown across the module's edge: a failure comes back as
// its message.
template <typename Draw>
int Guarded(tessaly::RenderResult* result, const char* what, Draw draw) noexcept {
    // Whatever draw stored in the result before it threw stays there, so callers must go by the
    // return value and not by whether a picture is filled in.
    try {
        draw();
        return 0;
    } catch (const tessaly::Error& error) {
        result->error = error.Message();
    } catch (const std::exception& error) {
        result->error = error.what();
    } catch (...) {
        result->error = what;
    }
    return 1;
}

}  // namespace

// C linkage keeps the symbol name plain, so that it matches kGelRenderSymbol when looked up by
// name. The request and result must not be null, and neither may the lanes and layout once a
// picture is asked for.
extern "C" __attribute__((visibility("default"))) int TessalyRenderGel(
    const tessaly::GelRenderRequest* request, tessaly::RenderResult* result) noexcept {
    return Guarded(result, "The gel could not be drawn", [&] {
        const tessaly::GelRenderer renderer;
        if (request->png) {
            result->png = renderer.Png(*request->lanes, *request->layout);
        }
        if (request->svg) {
            result->svg = renderer.Svg(*request->lanes, *request->layout);
        }
    });
}

extern "C" __attribute__((visibility("default"))) int TessalyRenderPlasmid(
    const tessaly::PlasmidRenderRequest* request, tessaly::RenderResult* result) noexcept {
    return Guarded(result, "The plasmid map could not be drawn", [&] {
        // The GUI layer must be up before the layout, which measures label texts with fonts.
        const tessaly::OffscreenGui gui;
        // Laid out even when no picture is asked for; both formats draw from this one layout.
        result->layout =
            tessaly::LayOutPlasmidPicture(*request->map, request->width, request->height);
        if (request->png) {
            result->png = tessaly::EncodePng(tessaly::PlasmidImage(*request->map, result->layout));
        }
        if (request->svg) {
            result->svg = tessaly::PlasmidSvg(*request->map, result->layout);
        }
    });
}
