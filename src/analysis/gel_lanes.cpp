// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/gel_lanes.h"

#include <algorithm>
#include <iterator>

#include "analysis/site_finder.h"

namespace tessaly {

namespace {

std::vector<int64_t> StartsOf(const PositionTable& table) {
    const auto begin = table.entries.begin() + 1;
    return {begin, begin + table.Count()};
}

DigestFragment Between(int64_t first, int64_t last, int64_t size) {
    return {static_cast<int32_t>(first), static_cast<int32_t>(last), size};
}

}  // namespace

std::vector<DigestFragment> WholeDigest(const std::vector<int64_t>& starts, int32_t n,
                                        bool linear) {
    std::vector<DigestFragment> fragments;
    if (starts.empty()) {
        return fragments;
    }
    if (linear && starts.front() > 1) {
        fragments.push_back(Between(1, starts.front(), starts.front() - 1));
    }
    for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
        fragments.push_back(Between(starts[i], starts[i + 1], starts[i + 1] - starts[i]));
    }
    const int64_t last = starts.back();
    if (linear) {
        fragments.push_back(Between(last, n, int64_t{n} + 1 - last));
    } else {
        fragments.push_back(Between(last, starts.front(), starts.front() + n - last));
    }
    return fragments;
}

std::vector<GelLane> BuildGelLanes(const Sequence& sequence, const ConditionsList& conditions,
                                   const DigestOptions& digest) {
    const int32_t n = SequenceLength(sequence);
    std::vector<GelLane> lanes{{GelLane::Kind::Ladder, "Ladder", {}, std::nullopt}};
    std::size_t checked = 0;
    for (const EnzymeEntry& entry : conditions.entries) {
        checked += entry.checked ? 1 : 0;
    }
    const auto bitmaps = BitmapsForSearches(sequence, checked * (digest.bothStrands ? 2 : 1));
    PositionTable table;
    std::vector<int64_t> everyCut;
    for (const EnzymeEntry& entry : conditions.entries) {
        if (!entry.checked) {
            continue;
        }
        const SizeWindow window = ReadSizeWindow(entry);
        FindSites(entry.site, sequence, bitmaps ? &*bitmaps : nullptr, table, digest);
        const std::vector<int64_t> starts = StartsOf(table);
        lanes.push_back(
            {GelLane::Kind::Entry, entry.name, WholeDigest(starts, n, digest.linear), window});
        std::vector<int64_t> united;
        std::set_union(everyCut.begin(), everyCut.end(), starts.begin(), starts.end(),
                       std::back_inserter(united));
        everyCut.swap(united);
    }
    lanes.push_back(
        {GelLane::Kind::All, "All", WholeDigest(everyCut, n, digest.linear), std::nullopt});
    return lanes;
}

}  // namespace tessaly
