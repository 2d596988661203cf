// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli/command_table.h"

namespace tessaly {

// One command's arguments as its table entry reads them: the positional
// ones, the options with their values and the flags, both under their long
// names. "--help" or "-h" anywhere asks for the command's help.
struct CommandArguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    std::set<std::string> flags;
    bool help = false;

    std::optional<std::string> Option(const std::string& longName) const;
    bool Flag(const std::string& longName) const { return flags.count(longName) != 0; }
    // A whole-number option's value, checked when the line was read.
    std::optional<int32_t> Number(const std::string& longName) const;
};

// Reads "-o FILE", "--output FILE" and "--output=FILE" alike; "--" ends the
// options, and "-" or a negative number is a positional argument. Unless
// help is asked, throws UsageError for an unknown option, one without its
// value, a flag given a value, a positional count other than the command's,
// and a value its option's check refuses.
CommandArguments ParseCommandArguments(const CommandSpec& command,
                                       const std::vector<std::string>& arguments);

// The hint that ends every usage error of a command.
std::string HelpHint(const std::string& command);

}  // namespace tessaly
