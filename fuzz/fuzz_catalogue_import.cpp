// SPDX-License-Identifier: GPL-3.0-or-later
// Imports the input as a REBASE download. Content of no known format may be
// refused, with the error that names the file and nothing else; whatever is
// imported must come back whole through the two-line catalogue the chooser
// reads: the same names and sites, pair for pair.

#include <sstream>
#include <string>
#include <vector>

#include "domain/error.h"
#include "files/catalogue_import.h"
#include "files/enzyme_list_file.h"
#include "fuzz_input.h"

namespace {

using tessaly::fuzzing::Quoted;

const std::string kFileName = "download.txt";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::istringstream in(bytes);
    tessaly::ImportedCatalogue catalogue;
    try {
        catalogue = tessaly::ImportCatalogue(in, kFileName);
    } catch (const tessaly::Error& error) {
        if (error.Message() != "Cannot tell the format of catalogue " + kFileName) {
            tessaly::fuzzing::Fail("unexpected error " + Quoted(error.Message()));
        }
        return 0;
    }
    if (catalogue.enzymes.empty()) {
        return 0;  // an empty catalogue is refused before it is written
    }
    for (const auto& enzyme : catalogue.enzymes) {
        if (enzyme.site.empty() || enzyme.site.find('?') != std::string::npos) {
            tessaly::fuzzing::Fail("an unknown site was kept for " + Quoted(enzyme.name));
        }
    }
    std::ostringstream written;
    tessaly::WriteTwoLineCatalogue(written, catalogue.enzymes);
    std::istringstream reread(written.str());
    std::vector<tessaly::EnzymeEntry> entries;
    tessaly::ReadEnzymes(reread, entries);
    if (entries.size() != catalogue.enzymes.size()) {
        tessaly::fuzzing::Fail(std::to_string(catalogue.enzymes.size()) + " enzymes read back as " +
                               std::to_string(entries.size()));
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].name != catalogue.enzymes[i].name ||
            entries[i].site != catalogue.enzymes[i].site) {
            tessaly::fuzzing::Fail("enzyme " + Quoted(catalogue.enzymes[i].name) + " " +
                                   Quoted(catalogue.enzymes[i].site) + " read back as " +
                                   Quoted(entries[i].name) + " " + Quoted(entries[i].site));
        }
    }
    return 0;
}
