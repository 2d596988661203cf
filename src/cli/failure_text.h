// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "domain/error.h"

namespace tessaly {

// The line tessaly-cli prints on standard error for a failed operation,
// newline included: "tessaly-cli: ", then for a file error that names its
// file "cannot read PATH: " or "cannot write PATH: ", then the message with
// its full stop. A message that names the file itself already ("Cannot open
// file X", "Cannot read file X: ...") is not told the path again.
std::string FailureLine(const Error& error);

// The same line for a failure that is no Error: the message alone.
std::string FailureLine(const std::string& message);

}  // namespace tessaly
