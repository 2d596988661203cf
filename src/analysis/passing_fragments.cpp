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

MapSiteSearch::MapSiteSearch(const Sequence& sequence, const ConditionsList& conditions)
    : sequence_(sequence) {
    const auto checked = std::count_if(conditions.entries.begin(), conditions.entries.end(),
                                       [](const EnzymeEntry& entry) { return entry.checked; });
    if (static_cast<std::size_t>(checked) >= kEntriesWorthBitmaps) {
        bitmaps_ = BaseBitmaps::Build(sequence);
    }
}

const PositionTable& MapSiteSearch::Find(std::string_view site) {
    FindSites(site, sequence_, Bitmaps(), positions_);
    return positions_;
}

}  // namespace tessaly
