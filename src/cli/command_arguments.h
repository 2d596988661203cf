// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tessaly {

// One command's arguments split into positional ones, options that take a
// value ("-o FILE") and flags ("--explain"). "--help" anywhere asks for the
// command's help.
struct CommandArguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    std::set<std::string> flags;
    bool help = false;

    std::optional<std::string> Option(const std::string& name) const;
    bool Flag(const std::string& name) const { return flags.count(name) != 0; }
};

// Throws UsageError for an unknown option or one without its value, and for
// a positional count other than `positionalCount` (unless help is asked).
CommandArguments ParseCommandArguments(const std::string& command,
                                       const std::vector<std::string>& arguments,
                                       const std::set<std::string>& valueOptions,
                                       std::size_t positionalCount,
                                       const std::set<std::string>& flagOptions = {});

}  // namespace tessaly
