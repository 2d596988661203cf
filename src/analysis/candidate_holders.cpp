// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/candidate_holders.h"

#include <algorithm>
#include <utility>

namespace tessaly {

int64_t TotalLength(const RegionList& candidates) {
    int64_t total = 0;
    for (const Region& run : candidates) {
        total += int64_t{run.Last} - run.First + 1;
    }
    return total;
}

std::vector<CandidateHolder> CandidateHolders(const LaneCuts& cuts, const RegionList& candidates) {
    if (cuts.FragmentCount() == 0) {
        return {};
    }
    // Met in ascending order, each fragment once, but the one across the
    // origin, which the first and the last runs may both meet.
    std::vector<std::pair<int64_t, CandidateHolder>> held;  // by fragment
    for (const Region& run : candidates) {
        int64_t from = run.First;
        while (from <= run.Last) {
            const int64_t fragment = cuts.LastAtMost(from);
            const int64_t end = std::min<int64_t>(run.Last, cuts.At(fragment + 1) - 1);
            const int64_t index = cuts.Wrapped(fragment);
            if (held.empty() || held.back().first != index) {
                held.push_back({index, {.size = cuts.FragmentSize(fragment)}});
            }
            held.back().second.candidates += end - from + 1;
            from = end + 1;
        }
    }
    std::vector<CandidateHolder> holders;
    holders.reserve(held.size());
    for (const auto& [index, holder] : held) {
        if (!holders.empty() && index == held.front().first && &holder != &held.front().second) {
            holders.front().candidates += holder.candidates;
        } else {
            holders.push_back(holder);
        }
    }
    return holders;
}

SizeSpan BlurredSizes(int64_t size, const BandReading& reading) {
    const SizeSpan blurred = SizesBandHolds(size, reading);
    const int64_t off = size * reading.toleranceMillipercent / 100'000;
    return {.low = std::min(blurred.low, size - off), .high = std::max(blurred.high, size + off)};
}

}  // namespace tessaly
