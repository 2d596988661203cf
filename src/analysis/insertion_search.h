// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "analysis/change_model.h"
#include "analysis/change_recorder.h"
#include "analysis/run_fits.h"

namespace tessaly {

// Every place after which inserting D bases of unknown letters, one D for
// all lanes, makes every lane explain its bands. Each lane's entry may cut
// the insert anywhere, any number of times, or not at all, whatever the
// other lanes' entries do. Places are swept in stretches over which no
// lane's run of fragments around the insert differs.
void SearchInsertions(std::vector<LaneFit>& lanes, const ChangeSearch& search,
                      ChangeRecorder& recorder);

}  // namespace tessaly
