// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/plasmid_sites.h"

#include "analysis/passing_fragments.h"
#include "analysis/site_finder.h"

namespace tessaly {

std::vector<EntrySites> CheckedEntrySites(const Sequence& sequence,
                                          const ConditionsList& conditions,
                                          const DigestOptions& digest) {
    std::size_t checked = 0;
    for (const EnzymeEntry& entry : conditions.entries) {
        checked += entry.checked ? 1 : 0;
    }
    const auto bitmaps = BitmapsForSearches(sequence, checked, digest);
    PositionTable table;
    std::vector<EntrySites> sites;
    sites.reserve(checked);
    for (const EnzymeEntry& entry : conditions.entries) {
        if (!entry.checked) {
            continue;
        }
        FindSites(entry.site, sequence, bitmaps ? &*bitmaps : nullptr, table, digest);
        const auto count = static_cast<std::size_t>(table.Count());
        sites.push_back({entry.name,
                         {table.entries.begin() + 1,
                          table.entries.begin() + 1 + static_cast<std::ptrdiff_t>(count)}});
    }
    return sites;
}

}  // namespace tessaly
