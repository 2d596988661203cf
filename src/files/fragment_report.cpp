// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/fragment_report.h"

#include <array>
#include <string_view>
#include <utility>

#include "files/atomic_file.h"
#include "files/text_output.h"

namespace tessaly {

std::vector<std::vector<std::string>> RegionTableRows(const RegionList& regions) {
    std::vector<std::vector<std::string>> rows;
    rows.reserve(regions.size());
    std::size_t number = 0;
    for (const Region& region : regions) {
        rows.push_back(
            {std::to_string(++number), std::to_string(region.First), std::to_string(region.Last)});
    }
    return rows;
}

FragmentReport MakeFragmentReport(std::vector<std::vector<std::string>> tableRows,
                                  std::string sequenceFileText, const ConditionsList& conditions) {
    FragmentReport report;
    report.tableCaptions = kRegionTableCaptions;
    report.tableRows = std::move(tableRows);
    report.sequenceFileText = std::move(sequenceFileText);
    report.listCaptions.assign(kConditionsColumnCaptions.begin(), kConditionsColumnCaptions.end());
    report.entries = conditions.entries;
    return report;
}

void WriteFragmentReport(std::ostream& out, const FragmentReport& report) {
    WriteTabbedLine(out, report.tableCaptions);
    for (const auto& row : report.tableRows) {
        WriteTabbedLine(out, row);
    }
    WriteLine(out, " ");
    WriteLine(out, " ");
    WriteLine(out, "File\t" + report.sequenceFileText);
    WriteLine(out, " ");
    WriteTabbedLine(out, report.listCaptions);
    for (const auto& entry : report.entries) {
        if (entry.checked) {
            const std::array<std::string_view, 4> fields = {entry.name, entry.site, entry.minSize,
                                                            entry.maxSize};
            WriteTabbedLine(out, fields);
        }
    }
}

void WriteFragmentReport(const std::string& path, const FragmentReport& report) {
    WriteFileAtomically(path, [&](std::ostream& out) { WriteFragmentReport(out, report); });
}

}  // namespace tessaly
