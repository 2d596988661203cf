// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/bed_file.h"

#include "files/path_names.h"

namespace tessaly {

// Writes regions as BED lines, and derives from a file path the sequence name that fills their
// first column.
std::string BedSequenceName(const std::string& sequencePath) {
    std::string name = FileNameOf(sequencePath);
    const auto dot = name.find_last_of('.');
    // A leading dot starts no extension: ".fa" stays whole, while "a.b.fa" becomes "a.b".
    if (dot != std::string::npos && dot > 0) {
        name.erase(dot);
    }
    for (char& c : name) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') {
            c = '_';
        }
    }
    return name.empty() ? "sequence" : name;
}

void WriteBed(std::ostream& out, const std::string& sequenceName, const RegionList& regions) {
    for (std::size_t r = 0; r < regions.size(); ++r) {
        // A first region from 11 to 20 is written as 10, 20 and 1.
        out << sequenceName << '\t' << int64_t{regions[r].First} - 1 << '\t' << regions[r].Last
            << '\t' << r + 1 << '\n';
    }
}

}  // namespace tessaly
