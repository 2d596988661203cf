// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/next_digest.h"
#include "domain/enzyme_entry.h"
#include "ui/built_map.h"
#include "ui/locate_settings.h"
#include "ui/mapping_session.h"

namespace tessaly::ui {

// What Locate found from the session's bands read.
struct LocateOutcome {
    // The candidate stretches, explained, on the derived conditions.
    BuiltMap map;
    // The conditions list with the windows that map the candidates.
    ConditionsList derived;
    RegionList candidates;
    // What the ranking of the next digests knows of the change.
    ChangeToNarrow narrowing;
    // The entries whose lanes were read.
    std::vector<std::string> lanesRead;
};

// Locates the change from the bands read, read and sought as the settings
// say (by default a gel's usual tolerance of 7 % and smallest band of 100
// bp, any change of any length). A lane is read for each checked entry
// with bands, and for each lane the last Locate read; the bands of other
// entries, which the Gel view does not show, take no part. Throws when no
// band has been read and when no single change explains the bands (naming
// the lanes that disagree, and the closest change with the band each lane
// it leaves out would need).
LocateOutcome LocateOnSession(const MappingSession& session, const LocateSettings& settings,
                              uint64_t memoryBudget);

// The catalogue's entries whose lanes would narrow the candidates most, best
// first, read with the settings' tolerance and smallest band, for the
// change as Locate left it.
std::vector<NextDigest> NextDigestsOf(const MappingSession& session, const LocateSettings& settings,
                                      const std::vector<EnzymeEntry>& catalogue,
                                      const RegionList& candidates,
                                      const ChangeToNarrow& narrowing);

// The entry a ranked next digest adds to the conditions list: checked, with
// a window just wider than its fragments that hold the candidates.
EnzymeEntry NextDigestEntry(const EnzymeEntry& catalogued, const NextDigest& next);

}  // namespace tessaly::ui
