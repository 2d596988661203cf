// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "domain/digest_options.h"
#include "domain/enzyme_entry.h"
#include "domain/sequence.h"

namespace tessaly {

// How many sites each entry's site has on the sequence, as the digest reads
// them (a linear molecule's within its ends, both strands' starts once each),
// in the entries' order; an empty site has none. Each distinct site is
// searched once (catalogues name many isoschizomers), a whole catalogue in
// one pass over the sequence.
std::vector<int64_t> CountCuts(const Sequence& sequence, const std::vector<EnzymeEntry>& entries,
                               const DigestOptions& digest);

}  // namespace tessaly
