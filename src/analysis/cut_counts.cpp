// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/cut_counts.h"

#include <string_view>
#include <unordered_map>

#include "analysis/passing_fragments.h"
#include "analysis/site_finder.h"

namespace tessaly {

std::vector<int64_t> CountCuts(const Sequence& sequence, const std::vector<EnzymeEntry>& entries,
                               const DigestOptions& digest) {
    std::unordered_map<std::string_view, int64_t> counted;
    for (const EnzymeEntry& entry : entries) {
        counted.emplace(entry.site, 0);
    }
    const auto bitmaps = BitmapsForSearches(sequence, counted.size(), digest);
    PositionTable table;
    for (auto& [site, count] : counted) {
        if (!site.empty()) {
            FindSites(site, sequence, bitmaps ? &*bitmaps : nullptr, table, digest);
            count = table.Count();
        }
    }
    std::vector<int64_t> counts;
    counts.reserve(entries.size());
    for (const EnzymeEntry& entry : entries) {
        counts.push_back(counted.at(entry.site));
    }
    return counts;
}

}  // namespace tessaly
