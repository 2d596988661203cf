// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/band_matching.h"
#include "analysis/lane_cuts.h"
#include "domain/region.h"

namespace tessaly {

// A fragment of a lane's digest that holds candidate places.
struct CandidateHolder {
    int64_t size = 0;
    int64_t candidates = 0;  // candidate places it holds
};

// Each fragment that holds candidates, once, in the order the candidates
// meet them (the one across the origin first when both ends of the
// candidates meet it). None on an uncut circle.
std::vector<CandidateHolder> CandidateHolders(const LaneCuts& cuts, const RegionList& candidates);

// The candidate places, counted.
int64_t TotalLength(const RegionList& candidates);

// The sizes a band of one fragment may blur into: within the tolerance of
// either size, both ends included.
SizeSpan BlurredSizes(int64_t size, const BandReading& reading);

}  // namespace tessaly
