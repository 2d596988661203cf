// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace tessaly {

struct CommandArguments;

// What an option's value names, so that the shell completes it.
enum class ValueKind { File, Number, Text, Choice };

// One option of a command. A flag has no value name.
struct OptionSpec {
    std::string longName = {};   // "--output"; the name a command looks it up by
    std::string shortName = {};  // "-o", or empty
    std::string valueName = {};  // "REPORT", or empty for a flag
    std::string help = {};
    std::string defaultValue = {};  // as the help gives it; empty for none
    ValueKind kind = ValueKind::File;
    // The values allowed, for kind Choice.
    std::vector<std::string> choices = {};
    // The value's check: true when it may be used. Null takes any value.
    bool (*accepts)(const std::string& value) = nullptr;
    // What the check wants, for the hint of a refused value ("a count from 0 up").
    std::string wanted = {};
    // The synopsis shows a run of options of one group as one item
    // ("[SEQUENCE OPTIONS]") where it names the group only.
    std::string group = {};
    // Shown with the option before it as one item ("[--linear | --circular]").
    bool orPrevious = false;
    // A flag that answers on its own: given, the command's positional
    // arguments may be left out.
    bool standsAlone = false;

    bool TakesValue() const { return !valueName.empty(); }
    // The name a synopsis gives: the short one where there is one.
    const std::string& ShownName() const { return shortName.empty() ? longName : shortName; }
};

struct PositionalSpec {
    std::string name = {};  // "SEQUENCE"
    std::string help = {};
    ValueKind kind = ValueKind::File;
};

// One command: how it is called, what its help says, and what runs it.
struct CommandSpec {
    std::string name = {};
    std::string summary = {};      // one line for the overview
    std::string description = {};  // the help's paragraph
    std::vector<PositionalSpec> positionals = {};
    std::vector<OptionSpec> options = {};
    void (*run)(const CommandArguments& arguments) = nullptr;

    // The option named `name` (long or short), or null.
    const OptionSpec* FindOption(const std::string& name) const;
};

// Every command, in the order the overview and the manual list them.
const std::vector<CommandSpec>& CommandTable();

// The command called `name`, or null.
const CommandSpec* FindCommand(const std::string& name);

// The group the sequence options form in a synopsis.
inline constexpr const char* kSequenceOptionsGroup = "SEQUENCE OPTIONS";

}  // namespace tessaly
