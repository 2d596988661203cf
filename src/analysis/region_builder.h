// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "analysis/site_finder.h"
#include "domain/enzyme_entry.h"
#include "domain/region.h"
#include "domain/sequence.h"

namespace tessaly {

// The bytes a build's region lists may take at once, for builds that may use
// all there is (tests, benchmarks).
inline constexpr uint64_t kNoMemoryLimit = UINT64_MAX;

// The stretches of the circle that lie, for every checked entry in list
// order, inside one of its fragments whose size lies strictly inside its
// window. Starts from (1, N). Throws the size rule's error for the first
// checked entry with a bad size, and an error naming an entry whose site
// is empty.
// A step that writes regions, and whose lists (the regions so far, the
// entry's fragments and the new regions, counted before any is written)
// would take more than `memoryBudget` bytes, fails with "Out of memory"
// before it allocates: a position cut by k entries repeats 2^k - 2 times,
// so a map can outgrow any machine.
RegionList BuildRegions(const Sequence& sequence, const ConditionsList& conditions,
                        uint64_t memoryBudget = kNoMemoryLimit);

// The entry's fragments, between neighbouring occurrences of its site, that
// pass its size window. A passing closing fragment (across the origin) is
// split into (1, P1) at the front and (Pc, N) at the back.
// `bitmaps`, when given, are the sequence's base bitmaps, built once per map.
RegionList CollectFragments(const EnzymeEntry& entry, const Sequence& sequence,
                            PositionTable& positions, const BaseBitmaps* bitmaps = nullptr);

// Replaces `current` with its overlaps with `fragments` (sharing a boundary
// position counts), in the order of the nested loop "for each current
// region, for each fragment", in time linear in both lists and the result.
// Both lists must be chains.
void IntersectRegions(RegionList& current, const RegionList& fragments);

// The same, writing into `scratch` and trading it with `current`, so that a
// build reuses the memory of two lists instead of taking a new one each step.
// `memoryBudget` as for BuildRegions.
void IntersectRegions(RegionList& current, const RegionList& fragments, RegionList& scratch,
                      uint64_t memoryBudget = kNoMemoryLimit);

}  // namespace tessaly
