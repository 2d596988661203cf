// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A gel as it comes out of a real experiment, made from a digest: every
// band off its fragment's size by up to the tolerance, neighbours that run
// together merged into one band, short fragments sometimes lost.

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "analysis/band_matching.h"

namespace tessaly::testing {

inline std::vector<int64_t> SimulatedBands(std::vector<int64_t> fragments,
                                           const BandReading& reading, std::mt19937& random) {
    std::sort(fragments.begin(), fragments.end());
    std::uniform_int_distribution<int> coin(0, 3);
    std::vector<int64_t> bands;
    std::size_t i = 0;
    while (i < fragments.size()) {
        if (fragments[i] < reading.smallest && coin(random) != 0) {
            ++i;  // ran off the gel, or too faint to see
            continue;
        }
        // The sizes this band may have so far: what every fragment in it allows.
        SizeSpan allowed{.low = 0, .high = INT64_MAX};
        std::size_t next = i;
        while (next < fragments.size()) {
            // |b - s| x 100 000 <= t x s: b within t x s of s, rounded in.
            const int64_t off = fragments[next] * reading.toleranceMillipercent / 100'000;
            const SizeSpan holds{.low = fragments[next] - off, .high = fragments[next] + off};
            const SizeSpan both{.low = std::max(allowed.low, holds.low),
                                .high = std::min(allowed.high, holds.high)};
            if (both.low > both.high || (next > i && coin(random) != 0)) {
                break;
            }
            allowed = both;
            ++next;
        }
        std::uniform_int_distribution<int64_t> size(std::max<int64_t>(1, allowed.low),
                                                    std::max<int64_t>(1, allowed.high));
        bands.push_back(size(random));
        i = next;
    }
    return bands;
}

}  // namespace tessaly::testing
