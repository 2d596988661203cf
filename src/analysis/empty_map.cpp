// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/empty_map.h"

#include <algorithm>

#include "analysis/passing_fragments.h"
#include "analysis/region_builder.h"
#include "analysis/site_finder.h"

namespace tessaly {

// The map is built again entry by entry, keeping each stretch once: it is
// empty after the same entry either way.
std::optional<EmptyMapCause> WhyTheMapIsEmpty(const Sequence& sequence,
                                              const ConditionsList& conditions,
                                              const DigestOptions& digest) {
    RegionList current{{1, SequenceLength(sequence)}};
    RegionList scratch;
    PositionTable positions;
    for (std::size_t i = 0; i < conditions.entries.size(); ++i) {
        const EnzymeEntry& entry = conditions.entries[i];
        if (!entry.checked) {
            continue;
        }
        ReadSizeWindow(entry);
        const RegionList fragments = CollectFragments(entry, sequence, positions, nullptr, digest);
        if (positions.Count() == 0 && fragments.empty()) {
            const bool lowerCase = std::any_of(entry.site.begin(), entry.site.end(),
                                               [](char c) { return c >= 'a' && c <= 'z'; });
            return EmptyMapCause{.entryIndex = i,
                                 .kind = lowerCase ? EmptyMapCause::Kind::LowerCaseSite
                                                   : EmptyMapCause::Kind::NoSite};
        }
        if (fragments.empty()) {
            return EmptyMapCause{.entryIndex = i, .kind = EmptyMapCause::Kind::NoPassingFragment};
        }
        IntersectRegions(current, fragments, scratch, {.distinct = true});
        if (current.empty()) {
            return EmptyMapCause{.entryIndex = i, .kind = EmptyMapCause::Kind::MissesTheOthers};
        }
    }
    return std::nullopt;
}

}  // namespace tessaly
