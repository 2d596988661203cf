// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/band_matching.h"
#include "analysis/change_model.h"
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

// An insert of unknown length is taken to be as long as a transposon or a
// cassette usually is, within the lengths the lanes allow.
inline constexpr int64_t kUsualInsert = 1'500;

// What the ranking knows of the change: the change sought and what the
// lanes read so far allow of it.
struct ChangeToNarrow {
    ChangeSearch search{};
    // With a known insert, per candidate stretch, the orientations that fit
    // there; empty, both everywhere.
    std::vector<Orientations> orientations{};
    // An insert of unknown letters: the length it is taken to have, which
    // the chance that it holds a site grows with.
    int64_t insertLength = kUsualInsert;
    // The sites of the lanes read: read again, a lane tells nothing new.
    std::vector<std::string> sitesRead{};
};

// What a change located as `search` tells the ranking: an insert of
// unknown length is taken to be, of the lengths the lanes allow, the one
// nearest the usual.
ChangeToNarrow NarrowingOf(const ChangeSearch& search, const std::vector<ReadLane>& lanes,
                           const LocatedChange& located);

// The candidate length an entry's lane leaves at worst when the change is
// a base change or a deletion. A change at a place
// shows in its lane as the fragment that holds it changing; the gel tells
// two places apart when their holders differ and their sizes do too by
// more than the tolerance lets a band blur (or, both shorter than the
// smallest band, never). Whatever the true place, the places its lane
// cannot be told from stay; the worst place leaves the most.
int64_t WorstCandidatesLeft(const LaneCuts& cuts, const RegionList& candidates,
                            const BandReading& reading);

// The catalogue entries whose lanes would narrow the candidates most,
// fewest candidate bases left first (catalogue order among equals),
// at most `count` of them, leaving out entries that narrow nothing. Entries
// of one site digest alike: the first of them stands for all. The length
// left is the worst over the true places with a known insert (exactly as
// Locate would read the lane) and for base changes and deletions; under an
// insert of unknown letters, which the lane's entry may cut, it is weighed
// by the chance that the entry cuts nothing in it.
std::vector<NextDigest> RankNextDigests(const Sequence& sequence,
                                        const std::vector<EnzymeEntry>& catalogue,
                                        const RegionList& candidates, const DigestOptions& digest,
                                        const BandReading& reading, std::size_t count,
                                        const ChangeToNarrow& change);

}  // namespace tessaly
