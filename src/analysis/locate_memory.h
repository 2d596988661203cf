// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "analysis/memory_limit.h"

namespace tessaly {

// What a search for a change holds, against its budget: each table it
// keeps is taken before it is made, so that a search that cannot fit
// fails with "Out of memory" at once instead of the system stopping it.
class LocateMemory {
  public:
    explicit LocateMemory(uint64_t budget = kNoMemoryLimit) : budget_(budget) {}
    // Throws "Out of memory" when `bytes` more would pass the budget.
    void Take(uint64_t bytes);
    void Give(uint64_t bytes) { held_ -= bytes < held_ ? bytes : held_; }
    // Throws as Take does, for a table about to grow to `bytes` that is let
    // go before anything else is taken.
    void Check(uint64_t bytes) const;
    uint64_t Held() const { return held_; }

  private:
    uint64_t budget_;
    uint64_t held_ = 0;
};

}  // namespace tessaly
