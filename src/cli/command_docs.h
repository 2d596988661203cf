// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "cli/command_table.h"

namespace tessaly {

// The texts made from the command table. Each ends with a newline.

// The overview `tessaly-cli --help` prints.
std::string OverviewText();

// What `tessaly-cli COMMAND --help` prints.
std::string CommandHelpText(const CommandSpec& command);

// The usage block of the README, 100 columns wide, between its fences.
std::string ReadmeUsageBlock();

// The manual page tessaly-cli(1) in roff.
std::string ManPage(const std::string& version);

// A bash completion script for tessaly-cli.
std::string BashCompletion();

// The pieces the texts above are made of, for the manual and its tests.

// The items of a command's synopsis after its name: the positional names,
// then "[-o REPORT]", "[--linear | --circular]" and the like; with
// `collapseGroups` a run of one group's options is the one item "[GROUP]".
std::vector<std::string> SynopsisItems(const CommandSpec& command, bool collapseGroups);

// `lead` and the command's name, then its items, wrapped before `width`
// columns with each further line indented under the first item.
std::string Synopsis(const CommandSpec& command, const std::string& lead, std::size_t width,
                     bool collapseGroups);

// The text's words filled into lines of at most `width` columns (a longer
// word stands alone), each line after `indent` spaces but the first.
std::string Filled(const std::string& text, std::size_t width, std::size_t indent = 0);

// What an option's help says, its default included.
std::string OptionHelp(const OptionSpec& option);

}  // namespace tessaly
