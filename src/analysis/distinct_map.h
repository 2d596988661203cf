// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "analysis/region_builder.h"
#include "domain/enzyme_entry.h"
#include "domain/region.h"
#include "domain/sequence.h"

namespace tessaly {

// The distinct map (the written map with each run of equal neighbours kept
// once) in one sweep over every checked entry's fragments, instead of one
// pass over the whole map per entry. Its regions are exactly the non-empty
// meets of one passing fragment of each entry, so, in chain order:
// - a stretch a..b (a < b) for each run of positions that every entry
//   covers, cut wherever some entry's fragment begins or ends;
// - a single position p that every entry covers, where one entry's fragment
//   begins and another's ends (or one fragment is p..p itself).
// A handful of bits per position record that, entry by entry; the regions
// are then counted, checked against `memoryBudget` (with the bits), and
// written. Throws what BuildRegions throws, in list order.
// The options' digest sets the topology and strands.
RegionList BuildDistinctMap(const Sequence& sequence, const ConditionsList& conditions,
                            const MapOptions& options);

}  // namespace tessaly
