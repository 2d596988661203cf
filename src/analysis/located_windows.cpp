// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/located_windows.h"

#include <algorithm>
#include <string>

#include "analysis/region_builder.h"

namespace tessaly {

ConditionsList LocatedConditions(const ConditionsList& conditions,
                                 const std::vector<std::size_t>& laneEntries,
                                 const LocatedChange& located) {
    ConditionsList derived = conditions;
    for (EnzymeEntry& entry : derived.entries) {
        entry.checked = false;
    }
    for (std::size_t lane = 0; lane < laneEntries.size() && lane < located.lanes.size(); ++lane) {
        const LaneFinding& finding = located.lanes[lane];
        if (finding.unchangedExplains || !finding.touched) {
            continue;
        }
        EnzymeEntry& entry = derived.entries[laneEntries[lane]];
        entry.minSize = std::to_string(finding.touched->low - 1);
        entry.maxSize = std::to_string(finding.touched->high + 1);
        entry.checked = true;
    }
    return derived;
}

RegionList BeyondCandidates(const RegionList& map, const RegionList& candidates) {
    RegionList beyond;
    auto candidate = candidates.begin();
    for (const Region& region : map) {
        // Candidates are ascending and apart; map regions ascend by their
        // first position, so no candidate before this one matters again.
        while (candidate != candidates.end() && candidate->Last < region.First) {
            ++candidate;
        }
        int32_t from = region.First;
        for (auto within = candidate; within != candidates.end() && within->First <= region.Last;
             ++within) {
            if (within->First > from) {
                beyond.push_back({from, within->First - 1});
            }
            from = std::max(from, within->Last + 1);
        }
        if (from <= region.Last) {
            beyond.push_back({from, region.Last});
        }
    }
    std::sort(beyond.begin(), beyond.end(),
              [](const Region& a, const Region& b) { return a.First < b.First; });
    return CoveredRuns(beyond);
}

}  // namespace tessaly
