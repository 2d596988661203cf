// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

#include "domain/enzyme_entry.h"

namespace tessaly {

// -1, 0 or 1 as the first entry is less than, equal to or greater than the
// second on the given column: columns 0 and 1 compare names and sites byte by
// byte as unsigned values; columns 2 and 3 compare the sizes as integers.
int CompareEntries(int column, const EnzymeEntry& first, const EnzymeEntry& second);

// Records the column as the sort column, then sorts the list ascending by it.
// Returns where every entry came from: result[newPosition] == oldPosition,
// so a view can carry its selection along. In a list of two entries or
// more, a size that is not an integer fails before anything moves (the
// column stays recorded); a shorter list compares nothing and cannot fail.
std::vector<std::size_t> OrderByColumn(ConditionsList& list, int column);

// Checks every entry when at least one is unchecked, else unchecks them all.
void ToggleAllChecks(ConditionsList& list);

// The same among the entries whose flag in `among` is set (one flag per
// entry); the others keep their marks.
void ToggleChecksAmong(ConditionsList& list, const std::vector<bool>& among);

// Removes the entries whose flag in `selected` is set; the rest keep their
// order. `selected` has one flag per entry.
void DeleteSelectedEntries(ConditionsList& list, const std::vector<bool>& selected);

// Appends every checked chooser entry whose name is not yet in the
// conditions list (ASCII letter case ignored), with sizes "0", unchecked.
void AddChosenEntries(const ConditionsList& chooser, ConditionsList& conditions);

}  // namespace tessaly
