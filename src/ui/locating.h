// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/next_digest.h"
#include "domain/enzyme_entry.h"
#include "ui/built_map.h"
#include "ui/mapping_session.h"

namespace tessaly::ui {

// What Locate found from the session's bands read.
struct LocateOutcome {
    // The candidate stretches, explained, on the derived conditions.
    BuiltMap map;
    // The conditions list with the windows that map the candidates.
    ConditionsList derived;
    // The catalogue's entries that would narrow them most, best first.
    std::vector<NextDigest> next;
};

// Locates the change from the bands read, with a gel's usual tolerance (7 %)
// and smallest band (100 bp), any change of any length. Throws when no
// band has been read, for a band of no checked entry, and when no single
// change explains the bands (naming the lanes that disagree).
LocateOutcome LocateOnSession(const MappingSession& session,
                              const std::vector<EnzymeEntry>& catalogue, uint64_t memoryBudget);

// The entry a ranked next digest adds to the conditions list: checked, with
// a window just wider than its fragments that hold the candidates.
EnzymeEntry NextDigestEntry(const EnzymeEntry& catalogued, const NextDigest& next);

}  // namespace tessaly::ui
