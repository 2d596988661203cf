// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

#include "analysis/band_matching.h"
#include "analysis/lane_cuts.h"
#include "domain/region.h"

namespace tessaly {

// The candidate length a lane leaves at worst when an insert of unknown
// letters went in and its entry cuts nothing in it. Locate reads such a
// lane allowing the insert to be cut, so the fragments it grows and the
// junction fragments of another place may take any new band: a place is
// told apart from the true one only by the true holder's band gone. That
// band is gone when the holder shows (no shorter than the smallest band),
// no other fragment of the digest blurs into it and neither does the
// holder grown by the insert; then only the places it holds stay, and
// otherwise every candidate does.
int64_t WorstLeftBesideUncutInsert(const LaneCuts& cuts, const RegionList& candidates,
                                   const BandReading& reading, int64_t insertLength);

// What an entry's lane is expected to leave of the candidates under an
// insert of unknown letters of `insertLength` bases, at the worst true
// place: its holder's band must go, as above, and when the insert holds
// sites of the entry (as random letters would, by the chance of it) the
// fragments it adds may run with that band, the chance of it from how many
// they are and how spread their lengths; then every candidate stays.
int64_t ExpectedLeftBesideUnknownInsert(const LaneCuts& cuts, const RegionList& candidates,
                                        const BandReading& reading, std::string_view site,
                                        int64_t insertLength, bool bothStrands);

}  // namespace tessaly
