// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/band_matching.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/band_states.h"

namespace tessaly {

bool BandHolds(int64_t band, int64_t fragment, const BandReading& reading) {
    const int64_t off = band > fragment ? band - fragment : fragment - band;
    return off * 100'000 <= int64_t{reading.toleranceMillipercent} * fragment;
}

// Taken in ascending order, the bands a fragment may go to form a run that
// moves up with the fragment's size. Two fragments given to bands in the
// opposite order can therefore swap bands, so some explanation, if any
// exists, gives the fragments in ascending order to bands in ascending
// order. It is found fragment by fragment, keeping the ways the bands up to
// each one can all be held: the highest band held so far, every lower one
// held too.
bool FragmentsExplainBands(std::vector<int64_t> fragments, std::vector<int64_t> bands,
                           const BandReading& reading) {
    std::sort(fragments.begin(), fragments.end());
    std::sort(bands.begin(), bands.end());
    return SortedFragmentsExplainBands(fragments, bands, reading);
}

// Only the states next to the bands that may hold a fragment can follow
// it (and, for a short one, those before it), so each step visits a few
// states, not all of them.
bool SortedFragmentsExplainBands(std::span<const int64_t> fragments, std::span<const int64_t> bands,
                                 const BandReading& reading, std::optional<std::size_t> spared) {
    if (spared) {
        const std::size_t one[] = {*spared};
        return SortedFragmentsExplainBands(fragments, bands, reading, one);
    }
    return SortedFragmentsExplainBands(fragments, bands, reading, std::span<const std::size_t>{});
}

bool SortedFragmentsExplainBands(std::span<const int64_t> fragments, std::span<const int64_t> bands,
                                 const BandReading& reading, std::span<const std::size_t> spared) {
    const std::size_t count = bands.size();
    // held[j]: bands 0..j-1 are held and none above them; all of them lie
    // from `low` to `high`, and `next` holds none between steps.
    std::vector<char> held(count + 1, 0);
    std::vector<char> next(count + 1, 0);
    held[0] = 1;
    std::size_t low = 0;
    std::size_t high = 0;
    // A spared band may be passed over empty; ascending, one spared band
    // passed over may open the next.
    const auto passSpared = [&](std::vector<char>& states, std::size_t& top) {
        for (const std::size_t band : spared) {
            if (band < count && band <= top && states[band] != 0) {
                states[band + 1] = 1;
                top = std::max(top, band + 1);
            }
        }
    };
    passSpared(held, high);
    for (const int64_t fragment : fragments) {
        // The bands that may hold it: within tolerance x fragment of it.
        const int64_t off = fragment * reading.toleranceMillipercent / 100'000;
        const auto first = static_cast<std::size_t>(
            std::lower_bound(bands.begin(), bands.end(), fragment - off) - bands.begin());
        const auto end = static_cast<std::size_t>(
            std::upper_bound(bands.begin(), bands.end(), fragment + off) - bands.begin());
        const bool mayBeMissing = fragment < reading.smallest;
        std::size_t nextLow = mayBeMissing ? low : count + 1;
        std::size_t nextHigh = mayBeMissing ? high : 0;
        if (mayBeMissing) {
            std::copy(held.begin() + static_cast<std::ptrdiff_t>(low),
                      held.begin() + static_cast<std::ptrdiff_t>(high) + 1,
                      next.begin() + static_cast<std::ptrdiff_t>(low));
        }
        // Into the highest band held (state j, band j - 1), or the first one
        // not yet held (state j to j + 1, band j).
        for (std::size_t state = std::max(low, first); state <= std::min(high, end); ++state) {
            if (held[state] == 0) {
                continue;
            }
            if (state > first && state <= end) {
                next[state] = 1;
                nextLow = std::min(nextLow, state);
                nextHigh = std::max(nextHigh, state);
            }
            if (state < end) {
                next[state + 1] = 1;
                nextLow = std::min(nextLow, state + 1);
                nextHigh = std::max(nextHigh, state + 1);
            }
        }
        std::fill(held.begin() + static_cast<std::ptrdiff_t>(low),
                  held.begin() + static_cast<std::ptrdiff_t>(high) + 1, 0);
        if (nextLow > nextHigh) {
            return false;  // no way left
        }
        held.swap(next);
        low = nextLow;
        high = nextHigh;
        passSpared(held, high);
    }
    return high == count && held[count] != 0;
}

// The matching's states kept both ways tell every band at once.
std::vector<char> BandsThatMayBeSpared(std::span<const int64_t> fragments,
                                       std::span<const int64_t> bands, const BandReading& reading) {
    if (SortedFragmentsExplainBands(fragments, bands, reading)) {
        return std::vector<char>(bands.size(), 1);
    }
    return BandStates(fragments, bands, reading).MayBeSpared();
}

// As above, fragment by fragment in ascending order, each state j (bands
// below j settled) keeping the least sum of the empty bands' smallest
// sizes to reach it.
std::optional<int64_t> LeastLeftToOthers(std::span<const int64_t> fragments,
                                         std::span<const int64_t> bands, const BandReading& reading,
                                         std::span<const std::size_t> free) {
    constexpr int64_t kNever = INT64_MAX / 4;
    const std::size_t count = bands.size();
    std::vector<int64_t> cost(count + 1, kNever);
    std::vector<int64_t> next(count + 1, kNever);
    cost[0] = 0;
    const auto leaveEmpty = [&] {
        for (std::size_t band = 0; band < count; ++band) {
            const bool isFree = std::find(free.begin(), free.end(), band) != free.end();
            const int64_t least = std::max<int64_t>(SizesBandHolds(bands[band], reading).low, 1);
            cost[band + 1] = std::min(cost[band + 1], cost[band] + (isFree ? 0 : least));
        }
    };
    for (const int64_t fragment : fragments) {
        leaveEmpty();
        std::fill(next.begin(), next.end(), kNever);
        for (std::size_t state = 0; state <= count; ++state) {
            if (cost[state] == kNever) {
                continue;
            }
            if (fragment < reading.smallest) {
                next[state] = std::min(next[state], cost[state]);
            }
            if (state > 0 && BandHolds(bands[state - 1], fragment, reading)) {
                next[state] = std::min(next[state], cost[state]);
            }
            if (state < count && BandHolds(bands[state], fragment, reading)) {
                next[state + 1] = std::min(next[state + 1], cost[state]);
            }
        }
        cost.swap(next);
    }
    leaveEmpty();
    if (cost[count] == kNever) {
        return std::nullopt;
    }
    return cost[count];
}

// From |band - s| x 100 000 <= tolerance x s, solved for s on either side.
SizeSpan SizesBandHolds(int64_t band, const BandReading& reading) {
    const int64_t tolerance = reading.toleranceMillipercent;
    const int64_t below = 100'000 + tolerance;
    const int64_t above = 100'000 - tolerance;
    return {.low = (band * 100'000 + below - 1) / below, .high = band * 100'000 / above};
}

std::vector<SizeSpan> UnitedSpans(std::vector<SizeSpan> spans) {
    const auto byLow = [](const SizeSpan& a, const SizeSpan& b) { return a.low < b.low; };
    const auto sorted = std::is_sorted_until(spans.begin(), spans.end(), byLow);
    std::sort(sorted, spans.end(), byLow);
    std::inplace_merge(spans.begin(), sorted, spans.end(), byLow);
    std::vector<SizeSpan> united;
    for (const SizeSpan& span : spans) {
        if (!united.empty() && span.low <= united.back().high + 1) {
            united.back().high = std::max(united.back().high, span.high);
        } else {
            united.push_back(span);
        }
    }
    return united;
}

}  // namespace tessaly
