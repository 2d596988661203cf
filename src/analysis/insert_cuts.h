// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/band_matching.h"
#include "analysis/run_fits.h"

namespace tessaly {

// One way an insert of unknown letters that holds sites of a lane's entry
// may leave the run of fragments it falls into: a left junction fragment
// (from the cut before the insert to the first cut in it) and a right one
// (from the last cut in it to the cut after), each going to a band or too
// short to show (or, at a line's left end, none at all), and fragments from
// within the insert: one for each band the others leave empty, of a size
// that band holds, `spares` the least those sizes sum to; any more may be
// missing.
struct InsertCut {
    SizeSpan left{};
    SizeSpan right{};
    int64_t spares = 0;
    std::optional<int64_t> leftBand{};
    std::optional<int64_t> rightBand{};
};

// The ways for the run from cut `first` to cut `last` (`whole`: every cut
// of a circle, the junction fragments then one fragment, `left`).
// `leftMayBeNothing` on a line whose left end begins the run.
std::vector<InsertCut> InsertCuts(LaneFit& fit, int64_t first, int64_t last, bool whole,
                                  bool leftMayBeNothing);

}  // namespace tessaly
