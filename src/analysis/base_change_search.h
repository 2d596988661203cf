// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "analysis/change_recorder.h"
#include "analysis/locate_memory.h"
#include "analysis/run_fits.h"
#include "domain/digest_options.h"
#include "domain/sequence.h"

namespace tessaly {

// Every place where changing the base to another makes every lane explain
// its bands. Only bases in or one letter off an occurrence of some lane's
// site can change a digest; at every other place a base change is silent,
// and fits when the loaded molecule's digests already explain every lane.
void SearchBaseChanges(const Sequence& sequence, const std::vector<std::string>& sites,
                       const DigestOptions& digest, std::vector<LaneFit>& lanes,
                       ChangeRecorder& recorder, LocateMemory& memory);

}  // namespace tessaly
