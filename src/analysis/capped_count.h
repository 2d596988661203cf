// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>

namespace tessaly {

// Counts of repeated regions grow as 2^k; they stop at `cap`, so no sum can
// overflow, and any count at the cap already fails the budget.
inline uint64_t CappedAdd(uint64_t a, uint64_t b, uint64_t cap) {
    return b >= cap - std::min(a, cap) ? cap : a + b;
}

}  // namespace tessaly
