// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/path_names.h"

#include <filesystem>

namespace tessaly {

std::string FileNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    // A path that ends in a slash gives the empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    // For "/a.txt" the slash is at 0 and substr would give an empty folder; "a/b.txt" gives "a".
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string MoleculeName(const std::string& recordName, const std::string& path) {
    // stem() drops the last extension only: "x/p.tar.gz" gives "p.tar".
    return recordName.empty() ? std::filesystem::path(path).stem().string() : recordName;
}

}  // namespace tessaly
