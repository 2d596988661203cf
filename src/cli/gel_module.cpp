// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/gel_module.h"

#include <dlfcn.h>

#include <array>
#include <filesystem>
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
    return {folder / kGelModuleName, folder / TESSALY_GEL_MODULE_FROM_BINDIR / kGelModuleName};
}

// Loaded once for the program's life; a module is never unloaded, as Qt
// keeps state in it until exit.
GelRenderFunction LoadRenderFunction() {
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
        if (void* symbol = ::dlsym(module, kGelRenderSymbol)) {
            return reinterpret_cast<GelRenderFunction>(symbol);
        }
        why = std::string(candidate) + " has no " + kGelRenderSymbol;
    }
    throw Error(std::string("The gel cannot be drawn: the module ") + kGelModuleName +
                " could not be loaded (" + why + ")");
}

}  // namespace

GelRenderResult RenderGelThroughModule(const std::vector<GelLane>& lanes, const GelLayout& layout,
                                       bool png, bool svg) {
    const GelRenderFunction render = LoadRenderFunction();
    const GelRenderRequest request{&lanes, &layout, png, svg};
    GelRenderResult result;
    if (render(&request, &result) != 0) {
        throw Error(result.error);
    }
    return result;
}

}  // namespace tessaly
