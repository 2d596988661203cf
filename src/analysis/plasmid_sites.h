// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "analysis/plasmid_layout.h"
#include "domain/digest_options.h"
#include "domain/enzyme_entry.h"
#include "domain/sequence.h"

namespace tessaly {

// The sites of every checked entry, in list order, as the digest finds
// them (both strands, a linear molecule's ends).
std::vector<EntrySites> CheckedEntrySites(const Sequence& sequence,
                                          const ConditionsList& conditions,
                                          const DigestOptions& digest);

}  // namespace tessaly
