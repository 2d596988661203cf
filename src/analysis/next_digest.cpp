// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/next_digest.h"

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "analysis/passing_fragments.h"
#include "analysis/site_tables.h"

namespace tessaly {
namespace {

int64_t TotalLength(const RegionList& candidates) {
    int64_t total = 0;
    for (const Region& run : candidates) {
        total += int64_t{run.Last} - run.First + 1;
    }
    return total;
}

struct Holder {
    int64_t size = 0;
    int64_t candidates = 0;  // candidate places it holds
};

// Each fragment's size and the candidate places it holds, for those that
// hold some.
std::vector<Holder> Holders(const LaneCuts& cuts, const RegionList& candidates) {
    // Met in ascending order, each fragment once, but the one across the
    // origin, which the first and the last runs may both meet.
    std::vector<std::pair<int64_t, Holder>> held;  // by fragment
    for (const Region& run : candidates) {
        int64_t from = run.First;
        while (from <= run.Last) {
            const int64_t fragment = cuts.LastAtMost(from);
            const int64_t end = std::min<int64_t>(run.Last, cuts.At(fragment + 1) - 1);
            const int64_t index = cuts.Wrapped(fragment);
            if (held.empty() || held.back().first != index) {
                held.push_back({index, {.size = cuts.FragmentSize(fragment)}});
            }
            held.back().second.candidates += end - from + 1;
            from = end + 1;
        }
    }
    std::vector<Holder> holders;
    holders.reserve(held.size());
    for (const auto& [index, holder] : held) {
        if (!holders.empty() && index == held.front().first && &holder != &held.front().second) {
            holders.front().candidates += holder.candidates;
        } else {
            holders.push_back(holder);
        }
    }
    return holders;
}

SizeSpan HolderSizes(const LaneCuts& cuts, const RegionList& candidates) {
    if (cuts.FragmentCount() == 0) {
        return {};
    }
    SizeSpan sizes{.low = INT64_MAX, .high = 0};
    for (const Holder& holder : Holders(cuts, candidates)) {
        sizes.low = std::min(sizes.low, holder.size);
        sizes.high = std::max(sizes.high, holder.size);
    }
    return sizes.high == 0 ? SizeSpan{} : sizes;
}

}  // namespace

int64_t WorstCandidatesLeft(const LaneCuts& cuts, const RegionList& candidates,
                            const BandReading& reading) {
    if (cuts.FragmentCount() == 0) {
        return TotalLength(candidates);  // an uncut circle tells nothing apart
    }
    std::vector<Holder> holders = Holders(cuts, candidates);
    std::sort(holders.begin(), holders.end(),
              [](const Holder& a, const Holder& b) { return a.size < b.size; });
    std::vector<int64_t> sizes;
    std::vector<int64_t> before{0};  // candidate places held below each holder
    for (const Holder& holder : holders) {
        sizes.push_back(holder.size);
        before.push_back(before.back() + holder.candidates);
    }
    int64_t worst = 0;
    for (const Holder& holder : holders) {
        // Sizes a band of one may blur into the other: within the tolerance
        // of either size.
        const SizeSpan blurred = SizesBandHolds(holder.size, reading);
        const int64_t off = holder.size * reading.toleranceMillipercent / 100'000;
        int64_t low = std::min(blurred.low, holder.size - off);
        const int64_t high = std::max(blurred.high, holder.size + off);
        if (holder.size < reading.smallest) {
            low = 1;
        }
        const auto first = std::lower_bound(sizes.begin(), sizes.end(), low) - sizes.begin();
        const auto end = std::upper_bound(sizes.begin(), sizes.end(), high) - sizes.begin();
        worst = std::max(
            worst, before[static_cast<std::size_t>(end)] - before[static_cast<std::size_t>(first)]);
    }
    return worst;
}

std::vector<NextDigest> RankNextDigests(const Sequence& sequence,
                                        const std::vector<EnzymeEntry>& catalogue,
                                        const RegionList& candidates, const DigestOptions& digest,
                                        const BandReading& reading, std::size_t count) {
    const int64_t n = SequenceLength(sequence);
    const int64_t total = TotalLength(candidates);
    // Isoschizomers digest alike: the first stands for all.
    std::set<std::string_view> searched;
    std::vector<std::string_view> sites;
    std::vector<std::size_t> entryOf;
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const std::string& site = catalogue[i].site;
        if (!site.empty() && searched.insert(site).second) {
            sites.push_back(site);
            entryOf.push_back(i);
        }
    }
    // Each thread ranks the sites it is handed; together, in catalogue
    // order, they are what one thread would have ranked.
    const SiteSearchPlan plan = PlanSiteSearch(sites, sequence, digest);
    std::vector<std::vector<NextDigest>> rankedBy(std::max(plan.threads, 1u));
    ForEachSiteTable(sites, sequence, digest, plan,
                     [&](unsigned thread, std::size_t s, const PositionTable& occurrences) {
                         const LaneCuts cuts(occurrences, n, static_cast<int64_t>(sites[s].size()));
                         const int64_t left = WorstCandidatesLeft(cuts, candidates, reading);
                         if (left < total) {
                             rankedBy[thread].push_back({.entryIndex = entryOf[s],
                                                         .left = left,
                                                         .holders = HolderSizes(cuts, candidates)});
                         }
                         return true;
                     });
    std::vector<NextDigest> ranked;
    for (auto& some : rankedBy) {
        ranked.insert(ranked.end(), some.begin(), some.end());
    }
    std::sort(ranked.begin(), ranked.end(),
              [](const NextDigest& a, const NextDigest& b) { return a.entryIndex < b.entryIndex; });
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const NextDigest& a, const NextDigest& b) { return a.left < b.left; });
    if (ranked.size() > count) {
        ranked.resize(count);
    }
    return ranked;
}

}  // namespace tessaly
