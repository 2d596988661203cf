// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "domain/sequence.h"

namespace tessaly {

// Writes to the file named (replacing it only once complete) or, when no
// file or "-" is named, to standard output. A failed write throws FileError.
void WriteOutput(const std::optional<std::string>& path,
                 const std::function<void(std::ostream&)>& write);

}  // namespace tessaly
