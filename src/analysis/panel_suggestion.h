// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/region_provenance.h"
#include "domain/enzyme_entry.h"
#include "domain/region.h"
#include "domain/sequence.h"

namespace tessaly {

// What to pin down and how: the target stretch FIRST..LAST (1-based,
// inclusive), how many enzymes at most, and how far a window reaches either
// side of its fragment's size, in thousandths of a percent.
struct SuggestionRequest {
    int32_t first = 1;
    int32_t last = 1;
    std::size_t count = 4;
    int32_t toleranceMillipercent = 5000;  // 5 %, a typical agarose gel
    DigestOptions digest{};                // topology and strands searched
};

// One chosen enzyme: the entry as it goes into the conditions file (checked,
// with its window), the fragment of it that holds the target, and the
// distinct map of every entry chosen so far (each stretch listed once).
struct SuggestionStep {
    EnzymeEntry entry;
    WholeFragment fragment;
    std::size_t regionCount = 0;
    int64_t coveredPositions = 0;
};

struct PanelSuggestion {
    std::vector<SuggestionStep> steps;
    RegionList map;  // the distinct map of all chosen entries
};

// The window that lets a fragment of `size` pass with the tolerance either
// side: min = floor(size x (1 - t)) - 1, max = ceil(size x (1 + t)) + 1,
// exactly, so the fragment itself always passes strictly inside.
struct SizeWindowText {
    int64_t min = 0;
    int64_t max = 0;
};
SizeWindowText WindowAround(int64_t size, int32_t toleranceMillipercent);

// How many positions of the sequence a chain of regions covers; positions
// shared by neighbours, or repeated, count once.
int64_t CoveredPositions(const RegionList& regions);

// Picks up to `count` catalogue entries greedily: at each step the one whose
// fragment holding the target, with the window around it, gives the map of
// fewest covered positions (ties to the earlier in the catalogue); it stops
// when no entry makes the map smaller. Entries with an empty site, or whose
// site holds the target in no fragment, take no part. Throws when the
// target does not lie inside the sequence.
PanelSuggestion SuggestPanel(const Sequence& sequence, const std::vector<EnzymeEntry>& catalogue,
                             const SuggestionRequest& request);

}  // namespace tessaly
