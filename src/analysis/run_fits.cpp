// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/run_fits.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

namespace tessaly {
namespace {

// The bands' spans come ascending, the few others after them.
std::vector<SizeSpan> United(const std::vector<FitOption>& options) {
    std::vector<SizeSpan> spans;
    spans.reserve(options.size());
    for (const FitOption& option : options) {
        spans.push_back(option.sizes);
    }
    return UnitedSpans(std::move(spans));
}

}  // namespace

LaneFit::LaneFit(LaneCuts cuts, std::vector<int64_t> bands, const BandReading& reading)
    : cuts_(std::move(cuts)), bands_(std::move(bands)), reading_(reading) {
    std::sort(bands_.begin(), bands_.end());
    holders_.assign(bands_.size(), 0);
    const int64_t count = cuts_.FragmentCount();
    for (int64_t i = 0; i < count; ++i) {
        const int64_t size = cuts_.FragmentSize(i);
        sorted_.push_back(size);
        // The bands that may hold a fragment are neighbours, as their sizes
        // rise with the fragment's.
        BandIndices held{.first = 0, .end = 0};
        const auto first = std::find_if(bands_.begin(), bands_.end(), [&](int64_t band) {
            return BandHolds(band, size, reading_) || band > size;
        });
        auto end = first;
        while (end != bands_.end() && BandHolds(*end, size, reading_)) {
            ++holders_[static_cast<std::size_t>(end - bands_.begin())];
            ++end;
        }
        held.first = first - bands_.begin();
        held.end = end - bands_.begin();
        if (held.first == held.end && size >= reading_.smallest) {
            ++strays_;
        }
        fragmentBands_.push_back(held);
    }
    std::sort(sorted_.begin(), sorted_.end());
    unchangedExplains_ = SortedFragmentsExplainBands(sorted_, bands_, reading_);
}

std::vector<int64_t> LaneFit::RunSizes(int64_t first, int64_t last) const {
    std::vector<int64_t> sizes;
    sizes.reserve(static_cast<std::size_t>(last - first));
    for (int64_t i = first; i < last; ++i) {
        sizes.push_back(cuts_.FragmentSize(i));
    }
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

bool LaneFit::StrayOutside(int64_t first, int64_t last) const {
    int64_t straysInside = 0;
    for (int64_t i = first; i < last; ++i) {
        const BandIndices& held = fragmentBands_[static_cast<std::size_t>(cuts_.Wrapped(i))];
        if (held.first == held.end && cuts_.FragmentSize(i) >= reading_.smallest) {
            ++straysInside;
        }
    }
    return straysInside != strays_;
}

bool LaneFit::Outside(int64_t first, int64_t last, std::vector<int64_t>& outside) const {
    if (StrayOutside(first, last)) {
        return false;
    }
    const std::vector<int64_t> inside = RunSizes(first, last);
    outside.clear();
    std::set_difference(sorted_.begin(), sorted_.end(), inside.begin(), inside.end(),
                        std::back_inserter(outside));
    return true;
}

int64_t LaneFit::UncoveredOutside(int64_t first, int64_t last) {
    scratch_ = holders_;
    for (int64_t i = first; i < last; ++i) {
        const BandIndices& held = fragmentBands_[static_cast<std::size_t>(cuts_.Wrapped(i))];
        for (int64_t band = held.first; band < held.end; ++band) {
            --scratch_[static_cast<std::size_t>(band)];
        }
    }
    return std::count(scratch_.begin(), scratch_.end(), 0);
}

uint64_t LaneFit::RunKey(int64_t first, int64_t last, bool flag) const {
    return (static_cast<uint64_t>(cuts_.Wrapped(first)) << 33U) ^
           (static_cast<uint64_t>(last - first) << 1U) ^ (flag ? 1U : 0U);
}

const RunFit& LaneFit::OneFormed(int64_t first, int64_t last, bool mayFormNothing) {
    const uint64_t key = RunKey(first, last, mayFormNothing);
    const auto known = fits_.find(key);
    if (known != fits_.end()) {
        return known->second;
    }
    return fits_.emplace(key, Fit(first, last, mayFormNothing)).first->second;
}

// The formed fragment holds at most one band alone, so a band no outside
// fragment may hold must be its, and two such bands mean no fit. Otherwise
// each band it might go to is tried.
RunFit LaneFit::Fit(int64_t first, int64_t last, bool mayFormNothing) {
    RunFit fit;
    fit.uncovered = UncoveredOutside(first, last);
    fit.strayOutside = StrayOutside(first, last);
    std::vector<int64_t> outside;
    if (fit.strayOutside || fit.uncovered > 1 || !Outside(first, last, outside)) {
        return fit;
    }
    // A formed fragment is one base long at least: the size 0 stands only
    // for no fragment, which holds no band, not even one read as 0 bp.
    const auto addBand = [&](std::size_t index) {
        SizeSpan sizes = SizesBandHolds(bands_[index], reading_);
        sizes.low = std::max<int64_t>(sizes.low, 1);
        if (sizes.low <= sizes.high) {
            fit.options.push_back({.sizes = sizes, .band = bands_[index]});
        }
    };
    if (fit.uncovered == 1) {
        const auto lone = static_cast<std::size_t>(std::find(scratch_.begin(), scratch_.end(), 0) -
                                                   scratch_.begin());
        if (SortedFragmentsExplainBands(outside, bands_, reading_, lone)) {
            addBand(lone);
        }
    } else if (OutsideExplains(first, last)) {
        for (std::size_t band = 0; band < bands_.size(); ++band) {
            addBand(band);
        }
        if (reading_.smallest > 1) {
            fit.options.push_back({.sizes = {.low = 1, .high = reading_.smallest - 1}});
        }
        if (mayFormNothing) {
            fit.options.push_back({.sizes = {.low = 0, .high = 0}});
        }
    } else {
        const std::vector<char> spared = BandsThatMayBeSpared(outside, bands_, reading_);
        for (std::size_t band = 0; band < bands_.size(); ++band) {
            if (spared[band] != 0) {
                addBand(band);
            }
        }
    }
    fit.sizes = United(fit.options);
    return fit;
}

// The run's fragments are taken out of the sorted ones where they stand,
// equal sizes one after another.
bool LaneFit::OutsideExplains(int64_t first, int64_t last) {
    if (!states_) {
        states_.emplace(sorted_, bands_, reading_);
    }
    const std::vector<int64_t> inside = RunSizes(first, last);
    std::vector<std::size_t> removed;
    removed.reserve(inside.size());
    for (std::size_t i = 0; i < inside.size(); ++i) {
        const auto at = static_cast<std::size_t>(
            std::lower_bound(sorted_.begin(), sorted_.end(), inside[i]) - sorted_.begin());
        removed.push_back(i > 0 && inside[i] == inside[i - 1] ? removed.back() + 1 : at);
    }
    return states_->ExplainWithout(removed);
}

const PairFit& LaneFit::TwoFormed(int64_t first, int64_t last, bool leftMayBeNothing) {
    const uint64_t key = RunKey(first, last, leftMayBeNothing);
    const auto known = pairs_.find(key);
    if (known != pairs_.end()) {
        return known->second;
    }
    return pairs_.emplace(key, Pair(first, last, leftMayBeNothing)).first->second;
}

// Any size a fragment may have and still fit the lane: one a band holds,
// merged with the fragments there, or one too short to show.
std::vector<SizeSpan> LaneFit::AnySize(bool mayBeNothing) const {
    std::vector<FitOption> options;
    for (const int64_t band : bands_) {
        SizeSpan sizes = SizesBandHolds(band, reading_);
        sizes.low = std::max<int64_t>(sizes.low, 1);
        if (sizes.low <= sizes.high) {
            options.push_back({.sizes = sizes});
        }
    }
    if (reading_.smallest > 1) {
        options.push_back({.sizes = {.low = 1, .high = reading_.smallest - 1}});
    }
    if (mayBeNothing) {
        options.push_back({.sizes = {.low = 0, .high = 0}});
    }
    return United(options);
}

// The bands no fragment outside may hold must be the two's. The options
// are a bound, not an answer: the sizes of both fragments of a join are
// known once it is, and held against the bands then.
PairFit LaneFit::Pair(int64_t first, int64_t last, bool leftMayBeNothing) {
    PairFit fit;
    std::vector<int64_t> outside;
    if (UncoveredOutside(first, last) > 2 || !Outside(first, last, outside)) {
        return fit;
    }
    std::vector<std::size_t> uncovered;
    for (std::size_t band = 0; band < bands_.size(); ++band) {
        if (scratch_[band] == 0) {
            uncovered.push_back(band);
        }
    }
    const auto held = [&](std::size_t band) {
        SizeSpan sizes = SizesBandHolds(bands_[band], reading_);
        sizes.low = std::max<int64_t>(sizes.low, 1);
        return sizes.low <= sizes.high ? std::vector<SizeSpan>{sizes} : std::vector<SizeSpan>{};
    };
    const auto explains = [&](std::vector<std::size_t> spared) {
        std::sort(spared.begin(), spared.end());
        return SortedFragmentsExplainBands(outside, bands_, reading_, spared);
    };
    const std::vector<SizeSpan> anyLeft = AnySize(leftMayBeNothing);
    const std::vector<SizeSpan> anyRight = AnySize(false);
    const auto addPair = [&](std::size_t one, std::size_t other) {
        fit.options.push_back({.left = held(one), .right = held(other)});
        fit.options.push_back({.left = held(other), .right = held(one)});
    };
    const auto addOne = [&](std::size_t band) {
        fit.options.push_back({.left = held(band), .right = anyRight});
        fit.options.push_back({.left = anyLeft, .right = held(band)});
    };
    // When the fragments outside leave more bands empty than those none of
    // them holds, the two take some of those too: which ones is left to
    // the fragments' own sizes, tried where they are known.
    const bool fills = explains(uncovered);
    if (uncovered.size() == 2) {
        if (fills) {
            addPair(uncovered[0], uncovered[1]);
        }
    } else if (uncovered.size() == 1) {
        addOne(uncovered[0]);
    } else {
        fit.options.push_back({.left = anyLeft, .right = anyRight});
    }
    std::erase_if(fit.options, [](const PairOption& option) {
        return option.left.empty() || option.right.empty();
    });
    return fit;
}

bool LaneFit::FormedExplain(int64_t first, int64_t last, std::span<const int64_t> formed) {
    if (UncoveredOutside(first, last) > static_cast<int64_t>(formed.size())) {
        return false;
    }
    std::vector<int64_t> outside;
    if (!Outside(first, last, outside)) {
        // A fragment no band holds may only be one the change took away.
        return false;
    }
    std::vector<int64_t> lane(outside.size() + formed.size());
    std::vector<int64_t> sortedFormed(formed.begin(), formed.end());
    std::sort(sortedFormed.begin(), sortedFormed.end());
    std::merge(outside.begin(), outside.end(), sortedFormed.begin(), sortedFormed.end(),
               lane.begin());
    return SortedFragmentsExplainBands(lane, bands_, reading_);
}

}  // namespace tessaly
