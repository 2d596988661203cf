// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <vector>

#include "cli/command_line.h"

// Passes the arguments after the program's name to RunCommandLine and exits with its result.
int main(int argc, char** argv) {
    return tessaly::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc));
}
