// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "analysis/change_model.h"
#include "analysis/change_recorder.h"
#include "analysis/locate_memory.h"
#include "analysis/run_fits.h"
#include "domain/digest_options.h"
#include "domain/sequence.h"

namespace tessaly {

// Every place x from which deleting D bases, one D for all lanes, makes
// every lane explain its bands, the mutant's digest being that of its
// letters: an occurrence the new join makes cuts there. Places are swept
// in stretches over which no lane's last cut before the deletion moves;
// each lane's runs of fragments the deletion may replace are tried only
// where the lanes before it left some deletion.
void SearchDeletions(const Sequence& sequence, const std::vector<std::string>& sites,
                     const DigestOptions& digest, std::vector<LaneFit>& lanes,
                     const ChangeSearch& search, ChangeRecorder& recorder, LocateMemory& memory);

}  // namespace tessaly
