// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "analysis/gel_lanes.h"
#include "analysis/gel_layout.h"

namespace tessaly {

// The name a lane stands under: the entry's, "Ladder" or "All".
std::string LaneName(const GelLane& lane);
// The name above a lane's well: its name, and "seen" over the bands read
// for the lane before it, which stands right beside its entry's.
std::string LaneLabel(const GelLane& lane);

// What the pointer over a band shows: "DraI: 1911 bp, fragment 1163..3074",
// every fragment of that size when several ("fragments a..b, c..d"), each
// size of a band that holds several in turn ("; "), followed by " (one
// band)"; the ladder's "Ladder: 1000 bp".
std::string GelBandText(const std::vector<GelLane>& lanes, const GelLayout& layout,
                        std::size_t lane, std::size_t band);

// One tab-separated line per fragment of every lane but the observed ones,
// LF-ended: lane, first, last, size, whether the fragment passes the lane's
// window ("Yes" or "No"; "-" in the ladder, whose sizes have no ends, and
// in All), the distance its band runs from the well as a share of the run
// ("0.4123"), and that band's number in its lane, counted from the well.
std::string GelBandRows(const std::vector<GelLane>& lanes, const GelLayout& layout);

// A share from 0 to 1 with four decimals: "0.4123".
std::string ShareText(double share);

}  // namespace tessaly
