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
// size of a merged band in turn ("; "); the ladder's "Ladder: 1000 bp".
std::string GelBandText(const std::vector<GelLane>& lanes, const GelLayout& layout,
                        std::size_t lane, std::size_t band);

// One tab-separated line per band of every lane, LF-ended: lane, first,
// last, size, and whether the fragment passes the lane's window ("Yes" or
// "No"; "-" in the ladder, whose sizes have no ends, and in All).
std::string GelBandRows(const std::vector<GelLane>& lanes);

}  // namespace tessaly
