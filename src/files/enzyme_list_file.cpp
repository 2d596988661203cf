// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/enzyme_list_file.h"

#include "files/file_streams.h"
#include "files/text_rules.h"

namespace tessaly {

void ReadEnzymes(std::istream& in, std::vector<EnzymeEntry>& entries) {
    LineReader reader(in);
    do {
        std::string name = reader.ReadLine();
        std::string site = reader.ReadLine();
        entries.push_back({std::move(name), std::move(site), "0", "0", false});
    } while (!reader.AtEnd());
}

void ReadEnzymeList(const std::string& path, ConditionsList& chooser) {
    FileReadBuffer file(path);
    std::istream in(&file);
    std::vector<EnzymeEntry> entries;
    try {
        ReadEnzymes(in, entries);
    } catch (...) {
        chooser.entries = std::move(entries);
        throw;
    }
    chooser.entries = std::move(entries);
}

}  // namespace tessaly
