// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "domain/sequence.h"
#include "files/output_set.h"

namespace tessaly {

// Writes to the file named (replacing it only once complete) or, when no
// file or "-" is named, to standard output. A failed write throws FileError.
void WriteOutput(const std::optional<std::string>& path,
                 const std::function<void(std::ostream&)>& write);

// The outputs of a command that writes several: every file named is written
// aside as it is added and all are put in place together by Commit()
// (files/output_set.h), so a failed run leaves every one as it was.
// Standard output (no file, or "-") is written after them, in the order
// added: it cannot be taken back, and whatever reads it may go on to read
// the files, which are then in place. A `write` may be called by Commit(),
// so what it reads must live until then.
class CommandOutputs {
  public:
    using Write = std::function<void(std::ostream&)>;

    void Add(const std::optional<std::string>& path, Write write);
    // Adds an output of bytes made beforehand, kept here until written.
    void AddBytes(const std::optional<std::string>& path, std::string bytes);
    void Commit();

  private:
    OutputSet files_;
    std::vector<Write> standardOutput_;
};

}  // namespace tessaly
