// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/command_line.h"

#include <cstdio>
#include <new>

#include "cli/commands.h"
#include "cli/usage_error.h"
#include "domain/error.h"

namespace tessaly {

namespace {

const char* const kOverview =
    "usage: tessaly-cli map SEQUENCE CONDITIONS [-o REPORT] [--picture IMAGE]\n"
    "                       [--bed FILE] [--explain] [--distinct]\n"
    "       tessaly-cli sites SEQUENCE SITE\n"
    "       tessaly-cli export SEQUENCE FIRST SECOND [-o FILE]\n"
    "       tessaly-cli suggest SEQUENCE CATALOGUE FIRST LAST [-n COUNT]\n"
    "                           [--tolerance PERCENT] [-o CONDITIONS]\n"
    "       tessaly-cli catalogue FILE [-o CATALOGUE]\n"
    "       tessaly-cli gel SEQUENCE CONDITIONS [-o GEL.png] [--svg GEL.svg] [--bands]\n"
    "       tessaly-cli cuts SEQUENCE CATALOGUE [--min K] [--max K] [-o CATALOGUE]\n"
    "       tessaly-cli --help | COMMAND --help\n"
    "Every command that reads a sequence also takes --record N and --linear or\n"
    "--circular, and those that search sites --both-strands (see map --help).\n"
    "\n"
    "  map        build the map of a conditions file on a sequence and write the\n"
    "             fragment report (and the map picture as PNG, the regions as BED)\n"
    "  sites      list where an IUPAC site occurs on the circular sequence\n"
    "  export     write the stretch between two coordinates as one line\n"
    "  suggest    choose the enzymes and windows of a catalogue that pin down a\n"
    "             stretch best, as a conditions file\n"
    "  catalogue  turn a REBASE download into a two-line catalogue\n"
    "  gel        draw the virtual gel of the checked enzymes' digests\n"
    "  cuts       list how often each catalogue enzyme cuts the sequence\n";

void Dispatch(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        throw UsageError("a command is needed (see 'tessaly-cli --help')");
    }
    const std::string& command = arguments.front();
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kOverview, stdout);
    } else if (command == "map") {
        RunMapCommand(rest);
    } else if (command == "sites") {
        RunSitesCommand(rest);
    } else if (command == "export") {
        RunExportCommand(rest);
    } else if (command == "suggest") {
        RunSuggestCommand(rest);
    } else if (command == "catalogue") {
        RunCatalogueCommand(rest);
    } else if (command == "gel") {
        RunGelCommand(rest);
    } else if (command == "cuts") {
        RunCutsCommand(rest);
    } else {
        throw UsageError("unknown command '" + command + "' (see 'tessaly-cli --help')");
    }
}

void ShowFailure(const std::string& message) {
    std::fflush(stdout);
    const std::string text = WithFullStop(message) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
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
        ShowFailure("Out of memory");
    } catch (const Error& error) {
        ShowFailure(error.Message());
    } catch (const std::exception& error) {
        ShowFailure(error.what());
    }
    return 1;
}

}  // namespace tessaly
