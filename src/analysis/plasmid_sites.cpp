// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/plasmid_sites.h"

#include <string_view>

#include "analysis/site_tables.h"

namespace tessaly {

std::vector<EntrySites> CheckedEntrySites(const Sequence& sequence,
                                          const ConditionsList& conditions,
                                          const DigestOptions& digest) {
    std::vector<std::string_view> checked;
    std::vector<EntrySites> sites;
    for (const EnzymeEntry& entry : conditions.entries) {
        if (entry.checked) {
            checked.push_back(entry.site);
            sites.push_back({entry.name, {}});
        }
    }
    ForEachSiteTable(checked, sequence, digest, PlanSiteSearch(checked, sequence, digest),
                     [&](unsigned, std::size_t k, const PositionTable& table) {
                         const auto count = static_cast<std::ptrdiff_t>(table.Count());
                         sites[k].positions.assign(table.entries.begin() + 1,
                                                   table.entries.begin() + 1 + count);
                         return true;
                     });
    return sites;
}

}  // namespace tessaly
