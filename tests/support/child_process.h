// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tessaly::testing {

// Runs `body` in a forked child (so limits such as RLIMIT_FSIZE or
// RLIMIT_NOFILE stay out of the test process) and returns the child's exit
// status, or 128 + the signal that ended it.
int RunInChild(const std::function<int()>& body);

struct ProgramResult {
    int status = -1;  // exit status, or 128 + signal
    std::string out;
    std::string err;
};

// Runs a program with the arguments, feeding it `input` on standard input
// (a file holding it), and collects what it prints.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& input = "");

}  // namespace tessaly::testing
