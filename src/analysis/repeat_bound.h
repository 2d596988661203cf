// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "domain/enzyme_entry.h"
#include "domain/region.h"

namespace tessaly {

// A quick proof that the written build outgrows `memoryBudget` at some
// later step, for the maps whose repeats explode: a position cut by k
// entries is a region of its own 2^k - 2 times over, so a few positions cut
// by many entries decide the map's size long before the whole list could be
// counted. The positions cut by the most entries so far are followed
// through the later steps, and the copies of each as a region of its own
// give a lower bound of every written list; true means some step would
// surely fail by the build's own rule. False proves nothing: the caller
// counts exactly. Tried each time the steps grow by half, so that sites
// are searched no further than the proof needs; looks only at the entries
// before the first one that fails to read, so that a bad entry the build
// meets first still gives its own error; gives up rather than keep more
// than a quarter of the budget (a byte a base and the steps' fragments).
// `current` is the written list so far, `fragments` the next entry's passing
// fragments, `later` the entries after it, `length` the sequence's length
// and `fragmentsOf` finds an entry's passing fragments.
bool RepeatsSurelyOutgrow(const RegionList& current, const RegionList& fragments,
                          std::span<const EnzymeEntry> later,
                          const std::function<RegionList(const EnzymeEntry&)>& fragmentsOf,
                          int32_t length, uint64_t memoryBudget);

}  // namespace tessaly
