// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_arguments.h"

#include "cli/usage_error.h"

namespace tessaly {

namespace {

std::string HelpHint(const std::string& command) {
    return " (see 'tessaly-cli " + command + " --help')";
}

}  // namespace

std::optional<std::string> CommandArguments::Option(const std::string& name) const {
    const auto found = options.find(name);
    if (found == options.end()) {
        return std::nullopt;
    }
    return found->second;
}

CommandArguments ParseCommandArguments(const std::string& command,
                                       const std::vector<std::string>& arguments,
                                       const std::set<std::string>& valueOptions,
                                       std::size_t positionalCount,
                                       const std::set<std::string>& flagOptions) {
    CommandArguments parsed;
    bool onlyPositional = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (onlyPositional || argument == "-" || !argument.starts_with('-') ||
            (argument.size() > 1 && argument[1] >= '0' && argument[1] <= '9')) {
            parsed.positional.push_back(argument);
        } else if (argument == "--") {
            onlyPositional = true;
        } else if (argument == "--help" || argument == "-h") {
            parsed.help = true;
        } else if (flagOptions.count(argument) != 0) {
            parsed.flags.insert(argument);
        } else if (valueOptions.count(argument) != 0) {
            if (i + 1 == arguments.size()) {
                throw UsageError("option " + argument + " needs a value" + HelpHint(command));
            }
            parsed.options[argument] = arguments[++i];
        } else {
            throw UsageError("unknown option " + argument + HelpHint(command));
        }
    }
    if (!parsed.help && parsed.positional.size() != positionalCount) {
        throw UsageError(command + " takes " + std::to_string(positionalCount) +
                         " arguments, not " + std::to_string(parsed.positional.size()) +
                         HelpHint(command));
    }
    return parsed;
}

}  // namespace tessaly
