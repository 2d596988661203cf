// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

#include "analysis/band_matching.h"
#include "analysis/change_model.h"
#include "domain/digest_options.h"
#include "domain/sequence.h"

namespace tessaly {

// Where one change can lie, given the bands read in some lanes: every place
// x (with, for an insertion or deletion, one length D in every lane) for
// which the digest of the mutant explains every lane's bands, and how.
// With no lane read every place is a candidate.
LocatedChange LocateChange(const Sequence& sequence, const std::vector<ReadLane>& lanes,
                           const DigestOptions& digest, const BandReading& reading,
                           const ChangeSearch& search);

// When no place is a candidate: the lanes that disagree. Those that no
// change explains on their own, if any; otherwise the first lane that no
// place fits together with the lanes before it, with each earlier lane it
// disagrees with alone, or with all of them when it disagrees only with
// them together.
std::vector<std::size_t> DisagreeingLanes(const Sequence& sequence,
                                          const std::vector<ReadLane>& lanes,
                                          const DigestOptions& digest, const BandReading& reading,
                                          const ChangeSearch& search);

// The same, given for each lane whether some change explains it on its own.
std::vector<std::size_t> DisagreeingLanes(const Sequence& sequence,
                                          const std::vector<ReadLane>& lanes,
                                          const DigestOptions& digest, const BandReading& reading,
                                          const ChangeSearch& search,
                                          const std::vector<bool>& explainedAlone);

// Per lane: whether some change explains it on its own. On a long molecule
// a lane alone leaves the search the most room, so this is the costliest
// question to ask of the lanes; it is asked once.
std::vector<bool> LanesExplainedAlone(const Sequence& sequence, const std::vector<ReadLane>& lanes,
                                      const DigestOptions& digest, const BandReading& reading,
                                      const ChangeSearch& search);

}  // namespace tessaly
