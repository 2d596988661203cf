// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/cut_counts.h"

#include <string_view>

#include "analysis/site_tables.h"

namespace tessaly {

// Collects the entries' sites, has them searched together, and files each table's count under its
// entry's index. The views borrow the entries' text, so the entries must stay unchanged until the
// search returns. An entry for which no table arrives keeps its initial zero.
std::vector<int64_t> CountCuts(const Sequence& sequence, const std::vector<EnzymeEntry>& entries,
                               const DigestOptions& digest) {
    std::vector<std::string_view> sites;
    sites.reserve(entries.size());
    for (const EnzymeEntry& entry : entries) {
        sites.push_back(entry.site);
    }
    // Each thread writes the counts of other entries.
    std::vector<int64_t> counts(entries.size(), 0);
    ForEachSiteTable(sites, sequence, digest, PlanSiteSearch(sites, sequence, digest),
                     [&](unsigned, std::size_t entry, const PositionTable& table) {
                         counts[entry] = table.Count();
                         return true;
                     });
    return counts;
}

}  // namespace tessaly
