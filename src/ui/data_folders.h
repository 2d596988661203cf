// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>

namespace tessaly::ui {

// A data folder under the work folder, joined with the platform's separator.
inline std::string DataFolder(const std::string& workFolder, const char* name) {
    return (std::filesystem::path(workFolder) / name).string();
}

}  // namespace tessaly::ui
