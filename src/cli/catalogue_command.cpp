// SPDX-License-Identifier: GPL-3.0-or-later
// tessaly-cli catalogue: a REBASE download turned into the two-line
// catalogue the enzyme chooser reads.

#include <cstdio>
#include <istream>
#include <string>

#include "cli/command_arguments.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "domain/error.h"
#include "files/catalogue_import.h"
#include "files/file_streams.h"

namespace tessaly {

namespace {

ImportedCatalogue ReadCatalogueFile(const std::string& path) {
    FileReadBuffer file(path);
    std::istream in(&file);
    return ImportCatalogue(in, path);
}

}  // namespace

void RunCatalogueCommand(const CommandArguments& parsed) {
    const std::string& path = parsed.positional[0];
    const ImportedCatalogue catalogue = ReadCatalogueFile(path);
    const std::string summary = std::to_string(catalogue.enzymes.size()) + " enzymes read (" +
                                CatalogueFormatName(catalogue.format) + "), " +
                                std::to_string(catalogue.skipped) +
                                " left out for an unknown site\n";
    std::fputs(summary.c_str(), stderr);
    // An empty file would read back as one enzyme with no name and no site.
    if (catalogue.enzymes.empty()) {
        throw Error("The catalogue " + path + " holds no enzyme with a known site");
    }
    WriteOutput(parsed.Option("--output"),
                [&](std::ostream& out) { WriteTwoLineCatalogue(out, catalogue.enzymes); });
}

}  // namespace tessaly
