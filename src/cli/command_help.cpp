// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <sstream>

#include "cli/command_docs.h"

namespace tessaly {

namespace {

constexpr std::size_t kTerminalWidth = 80;
constexpr std::size_t kReadmeWidth = 100;
constexpr std::size_t kHelpColumn = 24;

const char* const kHelpLine = "tessaly-cli --help | --version | COMMAND --help";
const char* const kStandardStreams =
    "A SEQUENCE named - is read from standard input, and an output file named - is written to "
    "standard output.";

std::string OptionItem(const OptionSpec& option) {
    return option.ShownName() + (option.TakesValue() ? " " + option.valueName : "");
}

// "  -o, --output REPORT", with long-only options aligned under the long names.
std::string OptionLabel(const OptionSpec& option) {
    std::string label = option.shortName.empty() ? "      " : "  " + option.shortName + ", ";
    return label + option.longName + (option.TakesValue() ? " " + option.valueName : "");
}

// A label and its help, the help in a column of its own from `column` on.
std::string Entry(const std::string& label, const std::string& help,
                  std::size_t column = kHelpColumn) {
    const std::string filled = Filled(help, kTerminalWidth - column);
    std::string text;
    std::istringstream lines(filled);
    std::string line;
    bool first = true;
    while (std::getline(lines, line)) {
        if (first && label.size() + 2 <= column) {
            text += label;
            text.append(column - label.size(), ' ');
            text += line + "\n";
        } else {
            if (first) {
                text += label + "\n";
            }
            text += std::string(column, ' ') + line + "\n";
        }
        first = false;
    }
    return text;
}

// The options of the sequence group as the overview names them.
std::string SequenceOptionsLine() {
    for (const CommandSpec& command : CommandTable()) {
        CommandSpec group;
        for (const OptionSpec& option : command.options) {
            if (option.group == kSequenceOptionsGroup) {
                group.options.push_back(option);
            }
        }
        if (!group.options.empty()) {
            std::string line;
            for (const std::string& item : SynopsisItems(group, false)) {
                line += (line.empty() ? "" : " ") + item;
            }
            return line;
        }
    }
    return "";
}

}  // namespace

std::string Filled(const std::string& text, std::size_t width, std::size_t indent) {
    std::istringstream words(text);
    std::string word;
    std::string filled;
    std::size_t column = 0;
    while (words >> word) {
        if (column == 0) {
            filled += word;
            column = word.size();
        } else if (column + 1 + word.size() > width) {
            filled += "\n" + std::string(indent, ' ') + word;
            column = indent + word.size();
        } else {
            filled += " " + word;
            column += 1 + word.size();
        }
    }
    return filled + "\n";
}

std::string OptionHelp(const OptionSpec& option) {
    return option.help +
           (option.defaultValue.empty() ? "" : " (default: " + option.defaultValue + ")");
}

std::vector<std::string> SynopsisItems(const CommandSpec& command, bool collapseGroups) {
    std::vector<std::string> items;
    for (const PositionalSpec& positional : command.positionals) {
        items.push_back(positional.name);
    }
    const std::string* lastGroup = nullptr;
    for (const OptionSpec& option : command.options) {
        if (collapseGroups && !option.group.empty()) {
            if (lastGroup == nullptr || *lastGroup != option.group) {
                items.push_back("[" + option.group + "]");
            }
            lastGroup = &option.group;
            continue;
        }
        lastGroup = nullptr;
        if (option.orPrevious && !items.empty()) {
            items.back().insert(items.back().size() - 1, " | " + OptionItem(option));
        } else {
            items.push_back("[" + OptionItem(option) + "]");
        }
    }
    return items;
}

std::string Synopsis(const CommandSpec& command, const std::string& lead, std::size_t width,
                     bool collapseGroups) {
    std::string text = lead + command.name;
    const std::size_t indent = text.size() + 1;
    std::size_t column = text.size();
    for (const std::string& item : SynopsisItems(command, collapseGroups)) {
        if (column + 1 + item.size() > width) {
            text += "\n" + std::string(indent, ' ') + item;
            column = indent + item.size();
        } else {
            text += " " + item;
            column += 1 + item.size();
        }
    }
    return text + "\n";
}

std::string OverviewText() {
    std::string text;
    std::string lead = "usage: tessaly-cli ";
    for (const CommandSpec& command : CommandTable()) {
        text += Synopsis(command, lead, kTerminalWidth, true);
        lead = "       tessaly-cli ";
    }
    text += std::string("       ") + kHelpLine + "\n";
    text += Filled(std::string(kSequenceOptionsGroup) + " are " + SequenceOptionsLine() +
                       " (see map --help). " + kStandardStreams,
                   kTerminalWidth);
    text += "\n";
    std::size_t nameWidth = 0;
    for (const CommandSpec& command : CommandTable()) {
        nameWidth = std::max(nameWidth, command.name.size());
    }
    const std::size_t column = 2 + nameWidth + 2;
    for (const CommandSpec& command : CommandTable()) {
        text += Entry("  " + command.name, command.summary, column);
    }
    return text;
}

std::string CommandHelpText(const CommandSpec& command) {
    std::string text = Synopsis(command, "usage: tessaly-cli ", kTerminalWidth, false);
    text += "\n" + Filled(command.description, kTerminalWidth);
    text += "\nArguments:\n";
    for (const PositionalSpec& positional : command.positionals) {
        text += Entry("  " + positional.name, positional.help);
    }
    text += "\nOptions:\n";
    for (const OptionSpec& option : command.options) {
        text += Entry(OptionLabel(option), OptionHelp(option));
    }
    text += Entry("  -h, --help", "show this help");
    text += "\n" + Filled(kStandardStreams, kTerminalWidth);
    return text;
}

std::string ReadmeUsageBlock() {
    std::string text;
    for (const CommandSpec& command : CommandTable()) {
        text += Synopsis(command, "tessaly-cli ", kReadmeWidth, true);
    }
    return text + kHelpLine + "\n";
}

}  // namespace tessaly
