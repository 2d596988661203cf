// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace tessaly {

// The name and extension of a path, without its folder.
std::string FileNameOf(const std::string& path);

// The folder a path names its file in: "." for a bare name, "/" for a file
// at the root.
std::string FolderOf(const std::string& path);

// The name a molecule goes by in a picture: its record's, else its file's
// name without folder and extension.
std::string MoleculeName(const std::string& recordName, const std::string& path);

}  // namespace tessaly
