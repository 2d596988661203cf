// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

#include "analysis/change_model.h"
#include "domain/enzyme_entry.h"
#include "domain/region.h"

namespace tessaly {

// The conditions list a located change leaves. Each read lane that shows a
// change gets the tightest window that passes every fragment the candidate
// changes touched (one below the smallest to one above the largest), and is
// checked; a lane that shows no change is unchecked, and so is every entry
// not read, as they take no part. `laneEntries` gives each lane's entry.
ConditionsList LocatedConditions(const ConditionsList& conditions,
                                 const std::vector<std::size_t>& laneEntries,
                                 const LocatedChange& located);

// The stretches of a map outside every candidate, ascending and apart:
// where the windows let through more than the explanations need.
RegionList BeyondCandidates(const RegionList& map, const RegionList& candidates);

}  // namespace tessaly
