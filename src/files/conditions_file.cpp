// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/conditions_file.h"

#include "files/atomic_file.h"
#include "files/file_streams.h"
#include "files/text_output.h"
#include "files/text_rules.h"

namespace tessaly {

namespace {

// Loads and saves enzyme entries as tab-separated lines whose first field, Yes or No, carries the
// checked state. The stream functions handle the format, and the file functions wrap them in a
// file buffer or an atomic save.
constexpr std::string_view kCheckedMark = "Yes";
constexpr std::string_view kUncheckedMark = "No";

}  // namespace

std::vector<EnzymeEntry> ReadConditions(std::istream& in) {
    std::vector<EnzymeEntry> entries;
    LineReader reader(in);
    while (!reader.AtEnd()) {
        const std::string line = reader.ReadLine();
        std::string_view rest = line;
        const std::string_view mark = NextField(rest);
        // This also drops the heading line, whose first field is "Usage".
        if (mark != kCheckedMark && mark != kUncheckedMark) {
            continue;
        }
        EnzymeEntry entry;
        // Each call takes the next field off `rest`, so the order here must match the one
        // WriteConditions writes. The copies are needed because `line` ends with this pass.
        entry.name = std::string(NextField(rest));
        entry.site = std::string(NextField(rest));
        entry.minSize = std::string(NextField(rest));
        entry.maxSize = std::string(NextField(rest));
        entry.checked = mark == kCheckedMark;
        entries.push_back(std::move(entry));
    }
    return entries;
}

void WriteConditions(std::ostream& out, const ConditionsList& list) {
    out << "Usage";
    for (const auto& caption : kConditionsColumnCaptions) {
        out << '\t' << caption;
    }
    out << "\r\n";
    for (const auto& entry : list.entries) {
        const std::string_view mark = entry.checked ? kCheckedMark : kUncheckedMark;
        const std::string_view fields[] = {mark, entry.name, entry.site, entry.minSize,
                                           entry.maxSize};
        WriteTabbedLine(out, fields);
    }
}

void ReadConditionsFile(const std::string& path, ConditionsList& list) {
    FileReadBuffer file(path);
    std::istream in(&file);
    // Assigned only once reading is over, so an exception before that leaves the old entries in
    // place.
    list.entries = ReadConditions(in);
}

void WriteConditionsFile(const std::string& path, const ConditionsList& list) {
    WriteFileAtomically(path, [&](std::ostream& out) { WriteConditions(out, list); });
}

}  // namespace tessaly
