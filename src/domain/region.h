// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace tessaly {

// An inclusive stretch of 1-based sequence positions.
struct Region {
    int32_t First = 0;
    int32_t Last = 0;

    friend bool operator==(const Region&, const Region&) = default;
};

// Regions in ascending order of position; every list a build makes is a
// chain: for neighbours a, b: a.First <= a.Last <= b.First <= b.Last.
using RegionList = std::vector<Region>;

}  // namespace tessaly
