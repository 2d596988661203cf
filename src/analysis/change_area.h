// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "analysis/band_matching.h"
#include "analysis/change_model.h"

namespace tessaly {

constexpr int64_t kUnbounded = kAnyLonger;

// The changes a set of lanes allows over a stretch of places x: D between
// two bounds, and x + D between two bounds (a deletion's last base, plus
// one, must stay before the next cut that survives).
struct ChangeArea {
    int64_t xLow = 0;
    int64_t xHigh = 0;
    int64_t dLow = 1;
    int64_t dHigh = kUnbounded;
    int64_t sumLow = -kUnbounded;
    int64_t sumHigh = kUnbounded;

    ChangeArea Within(const ChangeArea& other) const {
        return {.xLow = std::max(xLow, other.xLow),
                .xHigh = std::min(xHigh, other.xHigh),
                .dLow = std::max(dLow, other.dLow),
                .dHigh = std::min(dHigh, other.dHigh),
                .sumLow = std::max(sumLow, other.sumLow),
                .sumHigh = std::min(sumHigh, other.sumHigh)};
    }
    // The places x for which some D fits.
    SizeSpan Places() const {
        return {.low = std::max(xLow, sumLow - dHigh), .high = std::min(xHigh, sumHigh - dLow)};
    }
    // The sums x + D over the area, and those for one place x.
    SizeSpan Sums() const {
        return {.low = std::max(sumLow, xLow + dLow), .high = std::min(sumHigh, xHigh + dHigh)};
    }
    SizeSpan SumsAt(int64_t x) const {
        return {.low = std::max(sumLow, x + dLow), .high = std::min(sumHigh, x + dHigh)};
    }
    SizeSpan Lengths() const {
        return {.low = std::max(dLow, sumLow - xHigh), .high = std::min(dHigh, sumHigh - xLow)};
    }
    bool Empty() const {
        const SizeSpan places = Places();
        return dLow > dHigh || sumLow > sumHigh || places.low > places.high;
    }
};

}  // namespace tessaly
