// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/map_state_texts.h"

namespace tessaly {

// Words two one-line messages: why a map came out empty, and which sequence is loaded. Both are
// built from their arguments alone, keep no state and add no line end.
std::string EmptyMapLine(const EnzymeEntry& entry, EmptyMapCause::Kind kind) {
    switch (kind) {
        case EmptyMapCause::Kind::LowerCaseSite:
            return "A site written in lower case matches nothing: " + entry.site;
        case EmptyMapCause::Kind::NoSite:
            return entry.name + " has no site in the sequence";
        case EmptyMapCause::Kind::NoPassingFragment:
            return "No fragment of " + entry.name + " lies strictly between " + entry.minSize +
                   " and " + entry.maxSize;
        // Leaves the switch for the return below it, which thus also answers for a kind that no
        // case names.
        case EmptyMapCause::Kind::MissesTheOthers:
            break;
    }
    return "No fragment of " + entry.name +
           " that passes its window meets the map of the entries before it";
}

std::string LoadedSequenceLine(const std::string& fileName, const SequenceFacts& facts,
                               int64_t length, bool linear) {
    // A length of zero counts as nothing loaded, whatever the file name and facts hold.
    if (length == 0) {
        return "No sequence loaded";
    }
    std::string line = fileName;
    // Record 2 of 3 adds ", record 2 of 3"; a file with a single record shows its name alone.
    if (facts.recordCount > 1) {
        line += ", record " + std::to_string(facts.recordNumber) + " of " +
                std::to_string(facts.recordCount);
        if (!facts.recordName.empty()) {
            line += " (" + facts.recordName + ")";
        }
    }
    line += ": " + std::to_string(length) + " bp, ";
    line += linear ? "linear" : "circular";
    return line;
}

}  // namespace tessaly
