// SPDX-License-Identifier: GPL-3.0-or-later
// The bash completion of tessaly-cli, written from the command table.

#include "cli/command_docs.h"

namespace tessaly {

namespace {

std::string Joined(const std::vector<std::string>& words, const std::string& between) {
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : between) + word;
    }
    return text;
}

std::vector<std::string> NamesOf(const OptionSpec& option) {
    std::vector<std::string> names;
    if (!option.shortName.empty()) {
        names.push_back(option.shortName);
    }
    names.push_back(option.longName);
    return names;
}

// The case of one command: what follows an option that takes a value, and
// the option names.
std::string CommandCase(const CommandSpec& command) {
    std::vector<std::string> files;
    std::vector<std::string> others;
    std::string choices;
    std::vector<std::string> options;
    for (const OptionSpec& option : command.options) {
        const std::vector<std::string> names = NamesOf(option);
        options.insert(options.end(), names.begin(), names.end());
        if (!option.TakesValue()) {
            continue;
        }
        if (option.kind == ValueKind::File) {
            files.insert(files.end(), names.begin(), names.end());
        } else if (option.kind == ValueKind::Choice) {
            choices += "            " + Joined(names, "|") + ")\n" +
                       "                mapfile -t COMPREPLY < <(compgen -W \"" +
                       Joined(option.choices, " ") + "\" -- \"$cur\")\n" +
                       "                return ;;\n";
        } else {
            others.insert(others.end(), names.begin(), names.end());
        }
    }
    options.push_back("--help");
    std::string text = "        " + command.name + ")\n" + "            case $prev in\n";
    if (!files.empty()) {
        text += "            " + Joined(files, "|") + ")\n" +
                "                mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n" +
                "                return ;;\n";
    }
    text += choices;
    if (!others.empty()) {
        text += "            " + Joined(others, "|") + ")\n" + "                return ;;\n";
    }
    text += "            esac\n";
    text += "            options=\"" + Joined(options, " ") + "\" ;;\n";
    return text;
}

}  // namespace

std::string BashCompletion() {
    std::vector<std::string> commands;
    for (const CommandSpec& command : CommandTable()) {
        commands.push_back(command.name);
    }
    std::string script =
        "# bash completion for tessaly-cli\n"
        "_tessaly_cli() {\n"
        "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} options\n"
        "    if [[ $COMP_CWORD -eq 1 ]]; then\n"
        "        mapfile -t COMPREPLY < <(compgen -W \"" +
        Joined(commands, " ") +
        " --help --version\" -- \"$cur\")\n"
        "        return\n"
        "    fi\n"
        "    case ${COMP_WORDS[1]} in\n";
    for (const CommandSpec& command : CommandTable()) {
        script += CommandCase(command);
    }
    script +=
        "        *)\n"
        "            return ;;\n"
        "    esac\n"
        "    if [[ $cur == -* ]]; then\n"
        "        mapfile -t COMPREPLY < <(compgen -W \"$options\" -- \"$cur\")\n"
        "    else\n"
        "        mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n"
        "    fi\n"
        "}\n"
        "complete -o filenames -F _tessaly_cli tessaly-cli\n";
    return script;
}

}  // namespace tessaly
