// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTemporaryDir>
#include <filesystem>
#include <string>

namespace tessaly::testing {

// A copy of the sample data folders in a fresh folder that is the current
// directory while it lives, so the windows take it as their work folder.
class WorkFolderCopy {
  public:
    WorkFolderCopy() : previous_(std::filesystem::current_path()) {
        std::filesystem::copy(TESSALY_EXAMPLES_DIR, folder_.path().toStdString(),
                              std::filesystem::copy_options::recursive);
        std::filesystem::current_path(folder_.path().toStdString());
    }
    ~WorkFolderCopy() { std::filesystem::current_path(previous_); }

    std::string Path() const { return std::filesystem::current_path().string(); }
    std::string File(const std::string& relative) const {
        return (std::filesystem::path(folder_.path().toStdString()) / relative).string();
    }

  private:
    std::filesystem::path previous_;
    QTemporaryDir folder_;
};

}  // namespace tessaly::testing
