// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "analysis/change_model.h"
#include "analysis/change_recorder.h"
#include "analysis/run_fits.h"

namespace tessaly {

// Every place where an insertion, with one length D for all
// lanes, makes every lane explain its bands. Places are swept in stretches
// over which no lane's fragments around the change differ, so the work
// follows the number of cuts, not the molecule's length.
void SearchInsertions(std::vector<LaneFit>& lanes, const ChangeSearch& search,
                      ChangeRecorder& recorder);

}  // namespace tessaly
