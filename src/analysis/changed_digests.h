// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/band_matching.h"
#include "analysis/change_model.h"
#include "domain/digest_options.h"
#include "domain/sequence.h"

namespace tessaly {

// A digest a change may give a lane: its fragments, ascending, and the one
// the change formed, with the sizes it takes across the change's lengths
// (none when the digest is that of the mutant's letters at one place).
struct ChangedDigest {
    std::vector<int64_t> fragments;
    std::optional<int64_t> formed{};
    SizeSpan formedSizes{};
};

// The digests of `lane` that the change `located` found for other lanes
// may give, first the unchanged one. At the candidate places (the first
// 16 stretches, 8 of the lane's fragments each): the fragment holding the
// place grown by each length an insertion was found with, or shrunk by a
// deletion's, alone or with the fragments after it whose occurrences the
// change breaks or deletes; joined with the next where a base change takes
// an occurrence away; and with a known insert, the digest of the mutant's
// letters in the middle of each stretch of places a fragment holds, each
// way round the stretch allows (the first 48). An insert of unknown letters
// cut into pieces is left out: its pieces may be of any size.
std::vector<ChangedDigest> DigestsAtCandidates(const Sequence& sequence, const ReadLane& lane,
                                               const LocatedChange& located,
                                               const DigestOptions& digest,
                                               const ChangeSearch& search);

}  // namespace tessaly
