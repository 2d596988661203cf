// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/band_matching.h"

#include <algorithm>
#include <cstddef>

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

bool SortedFragmentsExplainBands(std::span<const int64_t> fragments, std::span<const int64_t> bands,
                                 const BandReading& reading, std::optional<std::size_t> spared) {
    const std::size_t count = bands.size();
    // held[j + 1]: bands 0..j are held and none above them (held[0]: none).
    std::vector<char> held(count + 1, 0);
    held[0] = 1;
    // A spared band may be passed over empty.
    const auto passSpared = [&](std::vector<char>& states) {
        if (spared && *spared < count && states[*spared] != 0) {
            states[*spared + 1] = 1;
        }
    };
    passSpared(held);
    std::vector<char> next(count + 1);
    for (const int64_t fragment : fragments) {
        const bool mayBeMissing = fragment < reading.smallest;
        std::fill(next.begin(), next.end(), 0);
        for (std::size_t state = 0; state <= count; ++state) {
            if (held[state] == 0) {
                continue;
            }
            if (mayBeMissing) {
                next[state] = 1;
            }
            // Into the highest band held, or the first one not yet held.
            if (state > 0 && BandHolds(bands[state - 1], fragment, reading)) {
                next[state] = 1;
            }
            if (state < count && BandHolds(bands[state], fragment, reading)) {
                next[state + 1] = 1;
            }
        }
        passSpared(next);
        held.swap(next);
    }
    return held[count] != 0;
}

// From |band - s| x 100 000 <= tolerance x s, solved for s on either side.
SizeSpan SizesBandHolds(int64_t band, const BandReading& reading) {
    const int64_t tolerance = reading.toleranceMillipercent;
    const int64_t below = 100'000 + tolerance;
    const int64_t above = 100'000 - tolerance;
    return {.low = (band * 100'000 + below - 1) / below, .high = band * 100'000 / above};
}

}  // namespace tessaly
