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

namespace {

// What an insert of random letters does to a lane: the chance it holds no
// site, and, when it holds some, the fragments it adds (its two junction
// fragments and the pieces between its cuts) and their mean length.
struct InsertPieces {
    double uncut = 1.0;
    double added = 0.0;
    double meanLength = 0.0;
};

InsertPieces PiecesOf(std::string_view site, int64_t insertLength, bool bothStrands) {
    const double perBase = SitesPerBase(site, bothStrands);
    const double expected =
        std::max(0.0, static_cast<double>(insertLength - static_cast<int64_t>(site.size()) + 1)) *
        perBase;
    InsertPieces pieces{.uncut = std::exp(-expected)};
    if (expected > 0.0) {
        pieces.added = 1.0 + expected / (1.0 - pieces.uncut);  // cuts, given one at least
        pieces.meanLength = 1.0 / perBase;
    }
    return pieces;
}

// The chance that one of the fragments a cut insert adds runs with the
// holder's band: their lengths taken as spread as the gaps between random
// sites are.
double ChanceMasked(int64_t holder, const InsertPieces& pieces, const BandReading& reading) {
    if (pieces.added == 0.0) {
        return 0.0;
    }
    const SizeSpan blurred = BlurredSizes(holder, reading);
    const double one = std::exp(-static_cast<double>(blurred.low) / pieces.meanLength) -
                       std::exp(-static_cast<double>(blurred.high + 1) / pieces.meanLength);
    return 1.0 - std::pow(1.0 - one, pieces.added);
}

}  // namespace

int64_t ExpectedLeftBesideUnknownInsert(const LaneCuts& cuts, const RegionList& candidates,
                                        const BandReading& reading, std::string_view site,
                                        int64_t insertLength, bool bothStrands) {
    const int64_t total = TotalLength(candidates);
    const std::vector<CandidateHolder> holders = CandidateHolders(cuts, candidates);
    if (holders.empty()) {
        return total;  // an uncut circle tells nothing apart
    }
    const std::vector<int64_t> sizes = SortedSizes(cuts);
    const InsertPieces pieces = PiecesOf(site, insertLength, bothStrands);
    double worst = 0.0;
    for (const CandidateHolder& holder : holders) {
        if (!BandGoes(holder.size, sizes, reading, insertLength)) {
            return total;
        }
        const auto others = static_cast<double>(total - holder.candidates);
        const double masked = ChanceMasked(holder.size, pieces, reading);
        worst = std::max(
            worst, static_cast<double>(holder.candidates) + (1.0 - pieces.uncut) * masked * others);
    }
    return std::llround(worst);
}

}  // namespace tessaly
