// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "analysis/memory_limit.h"
#include "analysis/site_finder.h"
#include "domain/digest_options.h"
#include "domain/enzyme_entry.h"
#include "domain/region.h"
#include "domain/sequence.h"

namespace tessaly {

// How a map is built.
struct MapOptions {
    // Keep one region of each run of equal neighbours at every step, so that
    // each stretch is listed once. Only single positions can repeat in a
    // chain, and a position cut by k entries otherwise repeats 2^k - 2 times.
    bool distinct = false;
    // The bytes the build's region lists may take at once.
    uint64_t memoryBudget = kNoMemoryLimit;
    // The molecule's topology and the strands searched.
    DigestOptions digest{};
};

// The stretches of the circle that lie, for every checked entry in list
// order, inside one of its fragments whose size lies strictly inside its
// window. Starts from (1, N). Throws the size rule's error for the first
// checked entry with a bad size, and an error naming an entry whose site
// is empty.
// A step that writes regions, and whose lists (all the build holds, and the
// new regions, counted before any is written) would take more than the
// memory budget, fails with "Out of memory" before it allocates: with
// repeats kept, a map can outgrow any machine.
// The distinct map does not depend on the order of the entries, so it is
// built in one sweep over all their fragments (see distinct_map.h) instead
// of every entry sweeping the whole map.
RegionList BuildRegions(const Sequence& sequence, const ConditionsList& conditions,
                        const MapOptions& options = {});

// The entry's fragments, between neighbouring occurrences of its site, that
// pass its size window. A passing closing fragment (across the origin) is
// split into (1, P1) at the front and (Pc, N) at the back.
// `bitmaps`, when given, are the sequence's base bitmaps, built once per map.
// On a linear molecule the fragments are the linear ones, ascending.
RegionList CollectFragments(const EnzymeEntry& entry, const Sequence& sequence,
                            PositionTable& positions, const BaseBitmaps* bitmaps = nullptr,
                            const DigestOptions& digest = {});

// The number of checked entries.
std::size_t CheckedCount(const ConditionsList& conditions);

// The positions `regions` (ascending by first position) cover, as
// ascending runs with a gap between neighbours.
RegionList CoveredRuns(const RegionList& regions);

// Replaces `current` with its overlaps with `fragments` (sharing a boundary
// position counts), in the order of the nested loop "for each current
// region, for each fragment", in time linear in both lists and the result.
// Both lists must be chains.
void IntersectRegions(RegionList& current, const RegionList& fragments);

// The same, writing into `scratch` and trading it with `current`, so that a
// build reuses the memory of two lists instead of taking a new one each step.
// With `options.distinct`, keeps one region of each run of equal neighbours.
void IntersectRegions(RegionList& current, const RegionList& fragments, RegionList& scratch,
                      const MapOptions& options = {});

}  // namespace tessaly
