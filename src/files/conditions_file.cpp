// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/conditions_file.h"

#include "files/atomic_file.h"
#include "files/file_streams.h"
#include "files/line_reader.h"
#include "files/text_output.h"

namespace tessaly {

namespace {

constexpr std::string_view kCheckedMark = "Yes";
constexpr std::string_view kUncheckedMark = "No";

}  // namespace

std::string NextField(std::string_view& line) {
    const auto tab = line.find('\t');
    std::string field(line.substr(0, tab));
    line.remove_prefix(tab == std::string_view::npos ? line.size() : tab + 1);
    return field;
}

std::vector<EnzymeEntry> ReadConditions(std::istream& in) {
    std::vector<EnzymeEntry> entries;
    LineReader reader(in);
    while (!reader.AtEnd()) {
        const std::string line = reader.ReadLine();
        std::string_view rest = line;
        const std::string mark = NextField(rest);
        if (mark != kCheckedMark && mark != kUncheckedMark) {
            continue;
        }
        EnzymeEntry entry;
        entry.name = NextField(rest);
        entry.site = NextField(rest);
        entry.minSize = NextField(rest);
        entry.maxSize = NextField(rest);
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
    list.entries = ReadConditions(in);
}

void WriteConditionsFile(const std::string& path, const ConditionsList& list) {
    WriteFileAtomically(path, [&](std::ostream& out) { WriteConditions(out, list); });
}

}  // namespace tessaly
