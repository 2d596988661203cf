// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "domain/enzyme_entry.h"
#include "domain/region.h"

namespace tessaly {

// Looks ahead at the written build once its single positions start to
// repeat: the copies of a repeated position all meet the same fragments, so
// the build's distinct form with a count of copies per region gives the
// exact length of every later written list while holding no more than the
// distinct map. Throws "Out of memory" now, instead of after filling the
// machine, when a later step would need more than `memoryBudget` by the
// build's own rule (the regions so far, the entry's fragments and the new
// regions), and the error of a bad entry where the build would meet it.
// `current` is the written list so far, `fragments` the next entry's passing
// fragments, `later` the entries after it; `fragmentsOf` finds an entry's
// passing fragments.
void CheckWrittenStepsFit(const RegionList& current, const RegionList& fragments,
                          std::span<const EnzymeEntry> later,
                          const std::function<RegionList(const EnzymeEntry&)>& fragmentsOf,
                          uint64_t memoryBudget);

}  // namespace tessaly
