// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/drawing_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "domain/error.h"

namespace tessaly {

namespace {

// The folders the module may be in: the program's own (a build tree) and
// the library folder an install puts it in, relative to the program's.
std::vector<std::filesystem::path> ModuleCandidates() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return {};
    }
    const std::filesystem::path folder = program.parent_path();
    return {folder / kDrawingModuleName,
            folder / TESSALY_DRAWING_MODULE_FROM_BINDIR / kDrawingModuleName};
}

// The entry point `symbol` of the module. A module is never unloaded, as Qt
// keeps state in it until exit; loading it again finds the same one.
void* LoadEntryPoint(const char* symbol, const char* what) {
    std::string why = "it is not beside the program";
    for (const std::filesystem::path& candidate : ModuleCandidates()) {
        std::error_code error;
        if (!std::filesystem::exists(candidate, error)) {
            continue;
        }
        void* module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr) {
            why = ::dlerror();
            continue;
        }
        if (void* entry = ::dlsym(module, symbol)) {
            return entry;
        }
        why = std::string(candidate) + " has no " + symbol;
    }
    throw Error(std::string("The ") + what + " cannot be drawn: the module " + kDrawingModuleName +
                " could not be loaded (" + why + ")");
}

}  // namespace

RenderResult RenderGelThroughModule(const std::vector<GelLane>& lanes, const GelLayout& layout,
                                    bool png, bool svg) {
    const auto render =
        reinterpret_cast<GelRenderFunction>(LoadEntryPoint(kGelRenderSymbol, "gel"));
    const GelRenderRequest request{&lanes, &layout, png, svg};
    RenderResult result;
    if (render(&request, &result) != 0) {
        throw Error(result.error);
    }
    return result;
}

RenderResult RenderPlasmidThroughModule(const PlasmidMap& map, int width, int height, bool png,
                                        bool svg) {
    const auto render = reinterpret_cast<PlasmidRenderFunction>(
        LoadEntryPoint(kPlasmidRenderSymbol, "plasmid map"));
    const PlasmidRenderRequest request{&map, width, height, png, svg};
    RenderResult result;
    if (render(&request, &result) != 0) {
        throw Error(result.error);
    }
    return result;
}

}  // namespace tessaly
