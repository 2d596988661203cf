// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "domain/enzyme_entry.h"
#include "domain/region.h"

namespace tessaly {

// Everything a fragment report records, read at the time of saving: the map
// table as shown (captions and row texts, an edited cell as edited), the text
// of the sequence-file box, and the conditions list with its captions.
struct FragmentReport {
    std::vector<std::string> tableCaptions;
    std::vector<std::vector<std::string>> tableRows;
    std::string sequenceFileText;
    std::vector<std::string> listCaptions;
    std::span<const EnzymeEntry> entries;
};

// The map table's column captions.
inline const std::vector<std::string> kRegionTableCaptions = {"Number of Fragment", "Beginning",
                                                              "End"};

// The map table's rows for a region list: number from 1, first, last.
std::vector<std::vector<std::string>> RegionTableRows(const RegionList& regions);

// The report of a map table (its rows as shown), the sequence-file box's
// text and the conditions list, with the captions of the table and the list.
FragmentReport MakeFragmentReport(std::vector<std::vector<std::string>> tableRows,
                                  std::string sequenceFileText, const ConditionsList& conditions);

// Writes the table, three single-space lines around the "File\t" line, the
// list captions and the checked entries; unchecked entries are left out.
void WriteFragmentReport(std::ostream& out, const FragmentReport& report);
void WriteFragmentReport(const std::string& path, const FragmentReport& report);

// Writes the same report for a map as its table first shows it, each row
// made as it is written, so that a map of millions of regions needs no more
// memory than its region list.
void WriteMapReport(std::ostream& out, const RegionList& regions, std::string_view sequenceFileText,
                    const ConditionsList& conditions);

}  // namespace tessaly
