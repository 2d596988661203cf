// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "analysis/change_recorder.h"
#include "analysis/run_fits.h"
#include "domain/digest_options.h"
#include "domain/sequence.h"

namespace tessaly {

// Every place after which inserting `insert`, as written or reversed and
// complemented, makes every lane explain its bands: the mutant's letters
// are known, and its digest is theirs, the occurrences the insert holds
// and those across its two joins cutting too. Each lane is asked only at
// the places the lanes before it left.
void SearchKnownInsert(const Sequence& sequence, const std::vector<std::string>& sites,
                       const DigestOptions& digest, std::vector<LaneFit>& lanes,
                       const std::string& insert, ChangeRecorder& recorder);

}  // namespace tessaly
