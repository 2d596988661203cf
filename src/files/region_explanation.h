// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <vector>

#include "analysis/region_provenance.h"
#include "domain/enzyme_entry.h"
#include "domain/region.h"

namespace tessaly {

// Writes, for each region, a line "Region NUMBER\tFIRST\tLAST" and under it
// one line "\tENZYME\tFIRST\tLAST\tSIZE" per checked entry: the fragment of
// that entry that holds the region (for a closing fragment, FIRST is greater
// than LAST: it runs across the origin). Lines end with CR LF, as in the
// fragment report they follow.
void WriteRegionExplanation(std::ostream& out, const ConditionsList& conditions,
                            const RegionList& regions,
                            const std::vector<EntryProvenance>& provenance);

}  // namespace tessaly
