// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "domain/enzyme_entry.h"
#include "domain/region.h"
#include "domain/sequence.h"

namespace tessaly {

// A whole fragment of an entry, from one occurrence of its site to the next.
// The closing fragment runs across the origin, so there `first` is greater
// than `last` (or equal, for a site that occurs once).
struct WholeFragment {
    int32_t first = 0;
    int32_t last = 0;
    int64_t size = 0;

    friend bool operator==(const WholeFragment&, const WholeFragment&) = default;
};

// What holds the regions of a map for one checked entry: for each region,
// in order, the entry's passing fragment that holds it, or nothing.
struct EntryProvenance {
    std::size_t entryIndex = 0;  // into the conditions list
    std::vector<std::optional<WholeFragment>> holding;
};

// Why each region of a map is there: for every checked entry, in list order,
// the first of its passing fragments (in the order the build meets them)
// that holds each region. `regions` must be a chain inside 1..N, as
// BuildRegions gives them; for its own result every region is held by a
// fragment of every checked entry. Throws what BuildRegions throws for a bad
// entry.
std::vector<EntryProvenance> ExplainRegions(const Sequence& sequence,
                                            const ConditionsList& conditions,
                                            const RegionList& regions);

// The index of the first region of the chain that holds `position`.
std::optional<std::size_t> RegionHolding(const RegionList& regions, int32_t position);

}  // namespace tessaly
