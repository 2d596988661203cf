#pragma once

#include <filesystem>
#include <string>

namespace tessaly::ui {

// A data folder under the work folder, joined with the platform's separator.
inline std::string DataFolder(const std::string& workFolder, const char* name) {
    return (std::filesystem::path(workFolder) / name).string();
}

// The name and extension of a path, without its folder.
inline std::string FileNameOf(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

}  // namespace tessaly::ui
