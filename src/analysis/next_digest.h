// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/band_matching.h"
#include "analysis/lane_cuts.h"
#include "domain/digest_options.h"
#include "domain/enzyme_entry.h"
#include "domain/region.h"
#include "domain/sequence.h"

namespace tessaly {

// A digest worth running next, and the candidate length it leaves at worst.
struct NextDigest {
    std::size_t entryIndex = 0;  // into the catalogue
    int64_t left = 0;
    // The sizes of its fragments that hold candidates: a window just wider
    // maps them.
    SizeSpan holders{};

    friend bool operator==(const NextDigest&, const NextDigest&) = default;
};

// The candidate length an entry's lane leaves at worst. A change at a place
// shows in its lane as the fragment that holds it changing; the gel tells
// two places apart when their holders differ and their sizes do too by
// more than the tolerance lets a band blur (or, both shorter than the
// smallest band, never). Whatever the true place, the places its lane
// cannot be told from stay; the worst place leaves the most.
int64_t WorstCandidatesLeft(const LaneCuts& cuts, const RegionList& candidates,
                            const BandReading& reading);

// The catalogue entries whose lanes would narrow the candidates most,
// fewest candidate bases left at worst first (catalogue order among equals),
// at most `count` of them, leaving out entries that narrow nothing. Entries
// of one site digest alike: the first of them stands for all.
std::vector<NextDigest> RankNextDigests(const Sequence& sequence,
                                        const std::vector<EnzymeEntry>& catalogue,
                                        const RegionList& candidates, const DigestOptions& digest,
                                        const BandReading& reading, std::size_t count);

}  // namespace tessaly
