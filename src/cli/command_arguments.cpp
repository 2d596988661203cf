// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_arguments.h"

#include <algorithm>

#include "cli/option_values.h"
#include "cli/usage_error.h"

namespace tessaly {

namespace {

bool IsPositional(const std::string& argument) {
    return argument == "-" || !argument.starts_with('-') ||
           (argument.size() > 1 && argument[1] >= '0' && argument[1] <= '9');
}

void CheckValues(const CommandSpec& command, const CommandArguments& parsed) {
    for (const auto& [name, value] : parsed.options) {
        const OptionSpec& option = *command.FindOption(name);
        if (option.accepts != nullptr && !option.accepts(value)) {
            throw UsageError(option.ShownName() + " takes " + option.wanted + ", not '" + value +
                             "'" + HelpHint(command.name));
        }
    }
}

}  // namespace

std::string HelpHint(const std::string& command) {
    return " (see 'tessaly-cli " + command + " --help')";
}

std::optional<std::string> CommandArguments::Option(const std::string& longName) const {
    const auto found = options.find(longName);
    if (found == options.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<int32_t> CommandArguments::Number(const std::string& longName) const {
    const auto text = Option(longName);
    if (!text) {
        return std::nullopt;
    }
    return ParseWholeNumber(*text);
}

CommandArguments ParseCommandArguments(const CommandSpec& command,
                                       const std::vector<std::string>& arguments) {
    CommandArguments parsed;
    bool onlyPositional = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (onlyPositional || IsPositional(argument)) {
            parsed.positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            onlyPositional = true;
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            parsed.help = true;
            continue;
        }
        const std::size_t equals =
            argument.starts_with("--") ? argument.find('=') : std::string::npos;
        const std::string name = argument.substr(0, equals);
        const OptionSpec* option = command.FindOption(name);
        if (option == nullptr) {
            throw UsageError("unknown option " + name + HelpHint(command.name));
        }
        if (!option->TakesValue()) {
            if (equals != std::string::npos) {
                throw UsageError("option " + name + " takes no value" + HelpHint(command.name));
            }
            parsed.flags.insert(option->longName);
        } else if (equals != std::string::npos) {
            parsed.options[option->longName] = argument.substr(equals + 1);
        } else if (i + 1 == arguments.size()) {
            throw UsageError("option " + name + " needs a value" + HelpHint(command.name));
        } else {
            parsed.options[option->longName] = arguments[++i];
        }
    }
    if (parsed.help) {
        return parsed;
    }
    const bool alone =
        parsed.positional.empty() &&
        std::any_of(command.options.begin(), command.options.end(), [&](const OptionSpec& option) {
            return option.standsAlone && parsed.Flag(option.longName);
        });
    if (!alone && parsed.positional.size() != command.positionals.size()) {
        throw UsageError(command.name + " takes " + std::to_string(command.positionals.size()) +
                         " arguments, not " + std::to_string(parsed.positional.size()) +
                         HelpHint(command.name));
    }
    CheckValues(command, parsed);
    return parsed;
}

}  // namespace tessaly
