// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "domain/enzyme_entry.h"
#include "files/text_rules.h"

namespace tessaly {

// The entries of a conditions file, its lines read by the written rule and
// their fields taken by NextField (files/text_rules.h) at each tab: every
// line whose first field is exactly "Yes" or "No" gives one entry; every
// other line is passed over.
std::vector<EnzymeEntry> ReadConditions(std::istream& in);

// Writes the header and one line per entry, "Yes" or "No" first.
void WriteConditions(std::ostream& out, const ConditionsList& list);

// Replaces the list with the entries of the file at `path`. The entries are
// read aside first: if the file cannot be opened or read, the list is left
// exactly as it was. The sort column is kept.
void ReadConditionsFile(const std::string& path, ConditionsList& list);

// Saves the list, replacing any file at `path` only once the whole new file
// has been written.
void WriteConditionsFile(const std::string& path, const ConditionsList& list);

}  // namespace tessaly
