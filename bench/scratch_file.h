// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tessaly::bench {

// A file of the given bytes in the system's temporary folder, removed with
// the object.
class ScratchFile {
  public:
    ScratchFile(const std::string& name, std::string_view bytes)
        : path_(std::string(P_tmpdir) + "/" + name) {
        std::FILE* file = std::fopen(path_.c_str(), "wb");
        const bool written =
            file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        if (file == nullptr || std::fclose(file) != 0 || !written) {
            throw std::runtime_error("cannot write " + path_);
        }
    }
    ~ScratchFile() { std::remove(path_.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace tessaly::bench
