// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/passing_fragments.h"
#include "analysis/region_provenance.h"
#include "domain/digest_options.h"
#include "domain/enzyme_entry.h"
#include "domain/ladder.h"
#include "domain/observed_bands.h"
#include "domain/sequence.h"

namespace tessaly {

// The whole digest by cuts at `starts` (1-based, ascending, each once) on a
// molecule of n positions, ascending by first position: on a circle the
// fragments between neighbouring cuts and the closing one (across the
// origin, or the whole circle for one cut) last; on a linear molecule the
// ends cut too, (1, P1) first (unless P1 is 1) and (Pc, N) of N + 1 - Pc
// last. No cut, no fragment.
std::vector<WholeFragment> WholeDigest(std::span<const int64_t> starts, int32_t n, bool linear);

// One lane of a virtual gel.
struct GelLane {
    // Observed: the bands read off the gel for the entry lane before it, as
    // fragments of their sizes with no ends.
    enum class Kind { Ladder, Entry, All, Observed };
    Kind kind = Kind::Entry;
    // The entry's name; the ladder and the lane of all entries together have
    // none here, as the text layer names them (LaneName).
    std::string name;
    std::vector<WholeFragment> fragments;
    std::optional<SizeWindow> window;  // an entry's size window
    // The ladder's masses in ng, one per fragment; empty in a digest's lane,
    // whose fragments weigh as their sizes.
    std::vector<double> masses;

    bool Passes(const WholeFragment& fragment) const {
        return window && window->Passes(fragment.size);
    }
};

// The lane of a ladder: its bands as fragments of their sizes with no ends,
// largest first, with their masses.
GelLane LadderLane(const Ladder& ladder);

// The lanes of the gel of the checked entries: `ladder`'s, one lane per
// checked entry in list order with its whole digest, and one with the
// digest by all of them together. Throws what BuildRegions throws for a bad
// entry.
std::vector<GelLane> BuildGelLanes(const Sequence& sequence, const ConditionsList& conditions,
                                   const DigestOptions& digest, const Ladder& ladder);

// The lanes with, right of each checked entry's lane, a lane of the bands
// read for it: those of its name, letter case ignored, given to the first
// checked entry of that name. A band whose size is no integer is left out.
std::vector<GelLane> WithObservedLanes(const std::vector<GelLane>& lanes,
                                       const ConditionsList& conditions,
                                       const std::vector<ObservedBand>& bands);

}  // namespace tessaly
