// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace tessaly {

// Runs one tessaly-cli command line (the arguments after the program name)
// and returns the exit status: 0 done, 1 the operation failed (its message
// on standard error), 2 the command line was wrong (a one-line hint).
int RunCommandLine(const std::vector<std::string>& arguments);

}  // namespace tessaly
