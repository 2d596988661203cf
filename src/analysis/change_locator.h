// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

}  // namespace tessaly
