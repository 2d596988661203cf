// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/built_map.h"
#include "ui/mapping_session.h"

namespace tessaly::ui {

// What the session's text was when the map's sequence was replaced since:
// the explainer's one line, and the gel's refusal with its advice.
inline constexpr const char* kSequenceChanged =
    "The sequence has changed since this map was built.";

// Builds the map of the session's checked conditions on its sequence, as
// its digest reads it, and what explains the map afterwards: the
// explainer, the feature names and the gel work from a copy of the
// conditions as they are now, and on the session's sequence only for as
// long as no other file has been loaded into it. Throws what BuildRegions
// throws.
BuiltMap BuildMapOf(const MappingSession& session, bool distinct, uint64_t memoryBudget);

// The map of a located change: its candidate stretches as the regions, the
// conditions it derived as the map's, `lines` (what each lane showed) in
// every region's tooltip and `note` on the pointer line over one.
BuiltMap CandidateMapOf(const MappingSession& session, RegionList candidates,
                        const ConditionsList& derived, std::vector<std::string> lines,
                        std::string note);

}  // namespace tessaly::ui
