// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/background_work.h"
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
// long as no other file has been loaded into it. The regions, and why a
// map is empty, are found through `work`, off the event thread; none when
// another sequence was loaded meanwhile. Throws what BuildRegions throws.
std::optional<BuiltMap> BuildMapOf(const MappingSession& session, bool distinct,
                                   uint64_t memoryBudget, BackgroundWork& work);

// The map of a located change: its candidate stretches as the regions, the
// conditions it derived as the map's, `lines` (what each lane showed) in
// every region's tooltip and `note` on the pointer line over one.
BuiltMap CandidateMapOf(const MappingSession& session, RegionList candidates,
                        const ConditionsList& derived, std::vector<std::string> lines,
                        std::string note);

}  // namespace tessaly::ui
