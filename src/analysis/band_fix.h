// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "analysis/band_matching.h"
#include "analysis/change_model.h"
#include "analysis/closest_change.h"
#include "domain/digest_options.h"
#include "domain/sequence.h"

namespace tessaly {

// The one band of `lane` that would have to be moved, taken away or added
// for it to fit together with the lanes `explained`, whose Locate is
// `located`: a band that makes one of the digests the change may give the
// lane (DigestsAtCandidates) explain its bands, named only once Locate
// finds a place for every lane with it. The fix's lane is left for the
// caller to set.
BandFix FindBandFix(const Sequence& sequence, const std::vector<ReadLane>& explained,
                    const LocatedChange& located, const ReadLane& lane, const DigestOptions& digest,
                    const BandReading& reading, const ChangeSearch& search);

}  // namespace tessaly
