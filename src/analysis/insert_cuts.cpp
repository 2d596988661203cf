// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/insert_cuts.h"

#include <algorithm>
#include <cstddef>

namespace tessaly {
namespace {

// Where a junction fragment may go: into a band (its sizes), or nowhere.
struct Placement {
    SizeSpan sizes;
    std::optional<std::size_t> band{};
};

std::vector<Placement> Placements(const LaneFit& fit, bool mayBeNothing) {
    std::vector<Placement> placements;
    const std::span<const int64_t> bands = fit.Bands();
    for (std::size_t band = 0; band < bands.size(); ++band) {
        SizeSpan sizes = SizesBandHolds(bands[band], fit.Reading());
        sizes.low = std::max<int64_t>(sizes.low, 1);
        if (sizes.low <= sizes.high) {
            placements.push_back({.sizes = sizes, .band = band});
        }
    }
    if (fit.Reading().smallest > 1) {
        placements.push_back({.sizes = {.low = 1, .high = fit.Reading().smallest - 1}});
    }
    if (mayBeNothing) {
        placements.push_back({.sizes = {.low = 0, .high = 0}});
    }
    return placements;
}

std::optional<int64_t> BandOf(const LaneFit& fit, const Placement& placement) {
    if (!placement.band) {
        return std::nullopt;
    }
    return fit.Bands()[*placement.band];
}

// What the fragments outside leave to fragments from within the insert,
// with the junction fragments' bands taken: exactly for a lane of a few
// bands; for one of many, the least it can be, from what one band taken
// leaves (a band more taken spares at most its own smallest size).
class Spares {
  public:
    Spares(const std::vector<int64_t>& outside, const LaneFit& fit)
        : outside_(outside), fit_(fit), count_(fit.Bands().size()) {
        none_ = Left({});
        for (std::size_t band = 0; band < count_; ++band) {
            const std::size_t free[] = {band};
            one_.push_back(Left(free));
        }
    }
    std::optional<int64_t> None() const { return none_; }
    std::optional<int64_t> With(std::optional<std::size_t> a, std::optional<std::size_t> b) const {
        if (!a || !b || *a == *b) {
            const std::optional<std::size_t> band = a ? a : b;
            return band ? one_[*band] : none_;
        }
        if (count_ <= kExactBands) {
            const std::size_t free[] = {std::min(*a, *b), std::max(*a, *b)};
            return Left(free);
        }
        if (!one_[*a] || !one_[*b]) {
            return std::nullopt;
        }
        return std::max({*none_ - Least(*a) - Least(*b), *one_[*a] - Least(*b),
                         *one_[*b] - Least(*a), int64_t{0}});
    }

  private:
    static constexpr std::size_t kExactBands = 24;
    int64_t Least(std::size_t band) const {
        return std::max<int64_t>(SizesBandHolds(fit_.Bands()[band], fit_.Reading()).low, 1);
    }
    std::optional<int64_t> Left(std::span<const std::size_t> free) const {
        return LeastLeftToOthers(outside_, fit_.Bands(), fit_.Reading(), free);
    }
    const std::vector<int64_t>& outside_;
    const LaneFit& fit_;
    std::size_t count_;
    std::optional<int64_t> none_;
    std::vector<std::optional<int64_t>> one_;
};

// The longest fragment any placement takes: the largest band that holds
// some fragment holds the longest, as a band's sizes rise with it.
int64_t LongestPlaced(const LaneFit& fit) {
    int64_t longest = fit.Reading().smallest > 1 ? fit.Reading().smallest - 1 : 0;
    const std::span<const int64_t> bands = fit.Bands();
    for (auto band = bands.rbegin(); band != bands.rend(); ++band) {
        const SizeSpan sizes = SizesBandHolds(*band, fit.Reading());
        if (std::max<int64_t>(sizes.low, 1) <= sizes.high) {
            return std::max(longest, sizes.high);
        }
    }
    return longest;
}

// Beyond so many bands a lane's ways are bounded, not each tried: the work
// grows with the square of the bands.
constexpr std::size_t kBoundedBands = 40;

}  // namespace

std::vector<InsertCut> InsertCuts(LaneFit& fit, int64_t first, int64_t last, bool whole,
                                  bool leftMayBeNothing) {
    std::vector<InsertCut> cuts;
    if (fit.Bands().size() > kBoundedBands) {
        // A lane of so many bands is bounded, not answered: its junction
        // fragments may be of any size a band or nothing takes.
        const int64_t longest = LongestPlaced(fit);
        const SizeSpan sizes{.low = leftMayBeNothing && !whole ? 0 : 1, .high = longest};
        cuts.push_back({.left = sizes, .right = {.low = 1, .high = longest}});
        return cuts;
    }
    std::vector<int64_t> outside;
    if (!whole && !fit.OutsideOf(first, last, outside)) {
        return cuts;  // a fragment outside that no band holds
    }
    const Spares spares(outside, fit);
    if (!spares.None()) {
        return cuts;
    }
    const std::vector<Placement> lefts = Placements(fit, leftMayBeNothing && !whole);
    if (whole) {
        for (const Placement& joined : lefts) {
            if (const auto left = spares.With(joined.band, std::nullopt)) {
                cuts.push_back(
                    {.left = joined.sizes, .spares = *left, .leftBand = BandOf(fit, joined)});
            }
        }
        return cuts;
    }
    const std::vector<Placement> rights = Placements(fit, false);
    for (const Placement& left : lefts) {
        for (const Placement& right : rights) {
            if (const auto count = spares.With(left.band, right.band)) {
                cuts.push_back({.left = left.sizes,
                                .right = right.sizes,
                                .spares = *count,
                                .leftBand = BandOf(fit, left),
                                .rightBand = BandOf(fit, right)});
            }
        }
    }
    return cuts;
}

}  // namespace tessaly
