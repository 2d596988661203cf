// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/band_matching.h"
#include "analysis/change_model.h"
#include "analysis/lane_cuts.h"
#include "analysis/site_finder.h"
#include "domain/digest_options.h"
#include "domain/region.h"
#include "domain/sequence.h"

namespace tessaly {

// An entry's lane on a molecule that a known insert went into: its site,
// its occurrences on the loaded molecule (and its cuts as they read them)
// and the insert's letters.
struct KnownInsertLane {
    const Sequence& sequence;
    const PositionTable& occurrences;
    const LaneCuts& cuts;
    const std::string& site;
    const std::string& insert;
    const DigestOptions& digest;
};

// The candidate length the lane leaves at worst. The mutant's letters are
// known at each candidate place and each orientation that fits there
// (`orientations` per candidate stretch; empty, both), so is its digest: a
// gel of the true place and orientation shows each of its fragment sizes
// once, none shorter than the smallest band, and every place where some
// fitting orientation's digest explains those bands stays, as Locate would
// leave it. The worst true place leaves the most.
int64_t KnownInsertWorstLeft(const KnownInsertLane& lane, const RegionList& candidates,
                             const std::vector<Orientations>& orientations,
                             const BandReading& reading);

}  // namespace tessaly
