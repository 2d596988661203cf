// SPDX-License-Identifier: GPL-3.0-or-later
// The entry point the command line finds in the gel module.
#include <exception>

#include "domain/error.h"
#include "gel/gel_files.h"
#include "gel/gel_render_call.h"

extern "C" __attribute__((visibility("default"))) int TessalyRenderGel(
    const tessaly::GelRenderRequest* request, tessaly::GelRenderResult* result) noexcept {
    // Nothing may be thrown across the module's edge: a failure comes back
    // as its message.
    try {
        const tessaly::GelRenderer renderer;
        if (request->png) {
            result->png = renderer.Png(*request->lanes, *request->layout);
        }
        if (request->svg) {
            result->svg = renderer.Svg(*request->lanes, *request->layout);
        }
        return 0;
    } catch (const tessaly::Error& error) {
        result->error = error.Message();
    } catch (const std::exception& error) {
        result->error = error.what();
    } catch (...) {
        result->error = "The gel could not be drawn";
    }
    return 1;
}
