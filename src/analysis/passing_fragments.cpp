// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/passing_fragments.h"

#include <algorithm>

#include "domain/error.h"
#include "domain/size_rule.h"

namespace tessaly {

SizeWindow ReadSizeWindow(const EnzymeEntry& entry) {
    const SizeWindow window{ParseSize(entry.minSize), ParseSize(entry.maxSize)};
    if (entry.site.empty()) {
        throw Error("The site of enzyme '" + entry.name + "' is empty");
    }
    return window;
}

namespace {

std::size_t CheckedCount(const ConditionsList& conditions) {
    return static_cast<std::size_t>(
        std::count_if(conditions.entries.begin(), conditions.entries.end(),
                      [](const EnzymeEntry& entry) { return entry.checked; }));
}

}  // namespace

MapSiteSearch::MapSiteSearch(const Sequence& sequence, const ConditionsList& conditions)
    : sequence_(sequence),
      bitmaps_(CheckedCount(conditions) >= kEntriesWorthBitmaps ? BaseBitmaps::Build(sequence)
                                                                : std::nullopt) {}

const PositionTable& MapSiteSearch::Find(std::string_view site) {
    FindSites(site, sequence_, Bitmaps(), positions_);
    return positions_;
}

}  // namespace tessaly
