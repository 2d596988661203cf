// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/unknown_insert_ranking.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/candidate_holders.h"
#include "analysis/insert_site_odds.h"

namespace tessaly {
namespace {

// The digest's fragment sizes, ascending.
std::vector<int64_t> SortedSizes(const LaneCuts& cuts) {
    std::vector<int64_t> sizes;
    sizes.reserve(static_cast<std::size_t>(cuts.FragmentCount()));
    for (int64_t i = 0; i < cuts.FragmentCount(); ++i) {
        sizes.push_back(cuts.FragmentSize(i));
    }
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

// Whether the gel shows the holder's band gone once the insert grows it:
// no other fragment, nor the grown holder, runs where it ran.
bool BandGoes(int64_t holder, const std::vector<int64_t>& sizes, const BandReading& reading,
              int64_t insertLength) {
    if (holder < reading.smallest) {
        return false;
    }
    const SizeSpan blurred = BlurredSizes(holder, reading);
    const auto alike = std::upper_bound(sizes.begin(), sizes.end(), blurred.high) -
                       std::lower_bound(sizes.begin(), sizes.end(), blurred.low);
    return alike == 1 && holder + insertLength > blurred.high;
}

}  // namespace

int64_t WorstLeftBesideUncutInsert(const LaneCuts& cuts, const RegionList& candidates,
                                   const BandReading& reading, int64_t insertLength) {
    const int64_t total = TotalLength(candidates);
    const std::vector<CandidateHolder> holders = CandidateHolders(cuts, candidates);
    if (holders.empty()) {
        return total;  // an uncut circle tells nothing apart
    }
    const std::vector<int64_t> sizes = SortedSizes(cuts);
    int64_t worst = 0;
    for (const CandidateHolder& holder : holders) {
        const bool told = BandGoes(holder.size, sizes, reading, insertLength);
        worst = std::max(worst, told ? holder.candidates : total);
    }
    return worst;
}

int64_t ExpectedLeftBesideUnknownInsert(const LaneCuts& cuts, const RegionList& candidates,
                                        const BandReading& reading, std::string_view site,
                                        int64_t insertLength, bool bothStrands) {
    const auto total = static_cast<double>(TotalLength(candidates));
    const double uncut = ChanceInsertHoldsNoSite(site, insertLength, bothStrands);
    const auto worst =
        static_cast<double>(WorstLeftBesideUncutInsert(cuts, candidates, reading, insertLength));
    return std::llround(uncut * worst + (1.0 - uncut) * total);
}

}  // namespace tessaly
