// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "domain/enzyme_entry.h"
#include "domain/sequence.h"

namespace tessaly::bench {

// How many checked enzymes the map-building benchmarks use.
inline constexpr std::size_t kMapEnzymeCount = 50;

// Fifty checked entries from the REBASE sample catalogue, spread over it,
// each with a site that cuts the benchmark sequence at least twice and a
// window keeping about half of its fragments. Made on first use; holds
// fewer entries when the catalogue cannot be read.
const ConditionsList& MapConditions();

// The REBASE sample catalogue of examples/PATTERNS. Throws FileError when it
// cannot be read.
ConditionsList SampleCatalogue();

// Every catalogue entry whose site occurs in the sequence, checked, with the
// window -1..2147483647 that keeps every fragment: the end-to-end workload,
// whose map is every stretch between cuts and every shared cut.
ConditionsList EveryCuttingEntry(const Sequence& sequence, const ConditionsList& catalogue);

}  // namespace tessaly::bench
