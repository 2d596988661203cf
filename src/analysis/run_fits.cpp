// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/run_fits.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

namespace tessaly {
namespace {

std::vector<SizeSpan> United(const std::vector<FitOption>& options) {
    std::vector<SizeSpan> spans;
    spans.reserve(options.size());
    for (const FitOption& option : options) {
        spans.push_back(option.sizes);
    }
    std::sort(spans.begin(), spans.end(),
              [](const SizeSpan& a, const SizeSpan& b) { return a.low < b.low; });
    std::vector<SizeSpan> united;
    for (const SizeSpan& span : spans) {
        if (!united.empty() && span.low <= united.back().high + 1) {
            united.back().high = std::max(united.back().high, span.high);
        } else {
            united.push_back(span);
        }
    }
    return united;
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

bool LaneFit::Outside(int64_t first, int64_t last, std::vector<int64_t>& outside) const {
    int64_t straysInside = 0;
    for (int64_t i = first; i < last; ++i) {
        const BandIndices& held = fragmentBands_[static_cast<std::size_t>(cuts_.Wrapped(i))];
        if (held.first == held.end && cuts_.FragmentSize(i) >= reading_.smallest) {
            ++straysInside;
        }
    }
    if (straysInside != strays_) {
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

const RunFit& LaneFit::OneFormed(int64_t first, int64_t last, bool mayFormNothing) {
    const auto key = (static_cast<uint64_t>(cuts_.Wrapped(first)) << 33U) ^
                     (static_cast<uint64_t>(last - first) << 1U) ^ (mayFormNothing ? 1U : 0U);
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
    std::vector<int64_t> outside;
    if (fit.uncovered > 1 || !Outside(first, last, outside)) {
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
    } else if (SortedFragmentsExplainBands(outside, bands_, reading_)) {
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
        for (std::size_t band = 0; band < bands_.size(); ++band) {
            if (SortedFragmentsExplainBands(outside, bands_, reading_, band)) {
                addBand(band);
            }
        }
    }
    fit.sizes = United(fit.options);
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
