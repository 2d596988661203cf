#include "files/enzyme_list_file.h"

#include "files/file_streams.h"
#include "files/line_reader.h"

namespace tessaly {

void ReadEnzymes(std::istream& in, std::vector<EnzymeEntry>& entries) {
    LineReader reader(in);
    do {
        EnzymeEntry entry;
        entry.name = reader.ReadLine();
        entry.site = reader.ReadLine();
        entry.minSize = "0";
        entry.maxSize = "0";
        entries.push_back(std::move(entry));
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
