// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_line.h"

#include <cstdio>
#include <new>

#include "cli/command_arguments.h"
#include "cli/command_docs.h"
#include "cli/command_table.h"
#include "cli/failure_text.h"
#include "cli/usage_error.h"
#include "domain/error.h"

namespace tessaly {

namespace {

void Print(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void Dispatch(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        throw UsageError("a command is needed (see 'tessaly-cli --help')");
    }
    const std::string& name = arguments.front();
    if (name == "--help" || name == "-h" || name == "help") {
        Print(OverviewText());
        return;
    }
    if (name == "--version") {
        Print(std::string("tessaly-cli ") + TESSALY_VERSION + "\n");
        return;
    }
    const CommandSpec* command = FindCommand(name);
    if (command == nullptr) {
        throw UsageError("unknown command '" + name + "' (see 'tessaly-cli --help')");
    }
    const CommandArguments parsed = ParseCommandArguments(
        *command, std::vector<std::string>(arguments.begin() + 1, arguments.end()));
    if (parsed.help) {
        Print(CommandHelpText(*command));
        return;
    }
    command->run(parsed);
}

void ShowFailure(const std::string& line) {
    std::fflush(stdout);
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& arguments) {
    try {
        Dispatch(arguments);
        return std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const UsageError& error) {
        std::fprintf(stderr, "tessaly-cli: %s\n", error.what());
        return 2;
    } catch (const std::bad_alloc&) {
        ShowFailure(FailureLine("Out of memory"));
    } catch (const Error& error) {
        ShowFailure(FailureLine(error));
    } catch (const std::exception& error) {
        ShowFailure(FailureLine(error.what()));
    }
    return 1;
}

}  // namespace tessaly
