// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/lane_cuts.h"

#include <algorithm>
#include <cstddef>

namespace tessaly {
namespace {

int64_t FloorDivide(int64_t value, int64_t by) {
    const int64_t quotient = value / by;
    return quotient * by > value ? quotient - 1 : quotient;
}

}  // namespace

LaneCuts::LaneCuts(const PositionTable& occurrences, int64_t n, int64_t siteLength)
    : n_(n), siteLength_(siteLength), linear_(occurrences.linear) {
    const auto count = static_cast<std::size_t>(occurrences.Count());
    if (linear_) {
        cuts_.push_back(1);
    }
    for (std::size_t i = 1; i <= count; ++i) {
        if (!linear_ || occurrences[i] > 1) {
            cuts_.push_back(occurrences[i]);
        }
    }
    if (linear_) {
        cuts_.push_back(n + 1);
    }
}

int64_t LaneCuts::At(int64_t index) const {
    if (linear_) {
        return cuts_[static_cast<std::size_t>(index)];
    }
    const int64_t count = Count();
    const int64_t turn = FloorDivide(index, count);
    return cuts_[static_cast<std::size_t>(index - turn * count)] + turn * n_;
}

int64_t LaneCuts::Wrapped(int64_t index) const {
    if (linear_) {
        return index;
    }
    return index - FloorDivide(index, Count()) * Count();
}

int64_t LaneCuts::LastAtMost(int64_t position) const {
    if (linear_) {
        const auto after = std::upper_bound(cuts_.begin(), cuts_.end(), position);
        return std::max<int64_t>(0, (after - cuts_.begin()) - 1);
    }
    const int64_t turn = FloorDivide(position - cuts_.front(), n_);
    const int64_t within = position - turn * n_;
    const auto after = std::upper_bound(cuts_.begin(), cuts_.end(), within);
    return (after - cuts_.begin()) - 1 + turn * Count();
}

}  // namespace tessaly
