// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/empty_map.h"

#include <algorithm>

#include "analysis/passing_fragments.h"
#include "analysis/region_builder.h"
#include "analysis/site_finder.h"

namespace tessaly {

namespace {

// The positions both cover, as runs.
RegionList CoveredByBoth(const RegionList& a, const RegionList& b) {
    RegionList both;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const int32_t first = std::max(a[i].First, b[j].First);
        const int32_t last = std::min(a[i].Last, b[j].Last);
        if (first <= last) {
            both.push_back({first, last});
        }
        (a[i].Last < b[j].Last ? i : j) += 1;
    }
    return both;
}

}  // namespace

// A position lies in the map of the entries so far exactly when each of
// them has a passing fragment holding it, so the map is empty after the
// entry where the positions all of them cover run out. Those positions are
// a few runs where the regions are millions.
std::optional<EmptyMapCause> WhyTheMapIsEmpty(const Sequence& sequence,
                                              const ConditionsList& conditions,
                                              const DigestOptions& digest) {
    RegionList covered{{1, SequenceLength(sequence)}};
    const std::optional<BaseBitmaps> bitmaps =
        BitmapsForSearches(sequence, CheckedCount(conditions), digest);
    PositionTable positions;
    for (std::size_t i = 0; i < conditions.entries.size(); ++i) {
        const EnzymeEntry& entry = conditions.entries[i];
        if (!entry.checked) {
            continue;
        }
        ReadSizeWindow(entry);
        const RegionList fragments =
            CollectFragments(entry, sequence, positions, bitmaps ? &*bitmaps : nullptr, digest);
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
        covered = CoveredByBoth(covered, CoveredRuns(fragments));
        if (covered.empty()) {
            return EmptyMapCause{.entryIndex = i, .kind = EmptyMapCause::Kind::MissesTheOthers};
        }
    }
    return std::nullopt;
}

}  // namespace tessaly
