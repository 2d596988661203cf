// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "files/atomic_file.h"

namespace tessaly {

// The files one run writes, put in place all together or not at all. Each
// is written out as it is added, beside its target (or, for a file written
// in place, into memory), with room reserved for it where it will be written
// in place; none touches its target until Commit(). A failure before
// Commit(), or the set dropped without it, removes every temporary file and
// leaves every target as it was. The saves follow AtomicFileWriter's rules
// of where to rename and where to write in place.
class OutputSet {
  public:
    using Write = std::function<void(std::ostream&)>;

    // Writes the file at `path` aside, or, for a device, keeps `write` to be
    // called by Commit(): what it reads must then live until Commit().
    // Throws FileError.
    void Add(const std::string& path, Write write);

    // Puts every file in place. Throws FileError.
    void Commit();

  private:
    struct Output {
        std::unique_ptr<AtomicFileWriter> writer;
        Write write;  // a device's, called when it is placed
    };
    void PlaceAll(Placement placement);

    std::vector<Output> outputs_;
};

}  // namespace tessaly
