// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/region_builder.h"

#include <algorithm>

#include "domain/error.h"
#include "domain/size_rule.h"

namespace tessaly {

namespace {

constexpr std::ptrdiff_t kEntriesWorthBitmaps = 3;

struct SizeWindow {
    int32_t min;
    int32_t max;

    bool Passes(int64_t size) const { return min < size && size < max; }
};

// Converts the window (min first) and refuses an empty site, which would
// otherwise match nowhere and silently empty the map.
SizeWindow ReadSizeWindow(const EnzymeEntry& entry) {
    const SizeWindow window{ParseSize(entry.minSize), ParseSize(entry.maxSize)};
    if (entry.site.empty()) {
        throw Error("The site of enzyme '" + entry.name + "' is empty");
    }
    return window;
}

}  // namespace

RegionList CollectFragments(const EnzymeEntry& entry, const Sequence& sequence,
                            PositionTable& positions, const BaseBitmaps* bitmaps) {
    const SizeWindow window = ReadSizeWindow(entry);
    const int32_t n = SequenceLength(sequence);
    FindSites(entry.site, sequence, bitmaps, positions);
    const int64_t count = positions.Count();
    RegionList fragments;
    bool closingPassed = false;
    for (int64_t i = 1; i <= count; ++i) {
        const int64_t from = positions[i];
        const int64_t to = positions[i + 1];
        if (!window.Passes(to - from)) {
            continue;
        }
        if (to <= n) {
            fragments.push_back({static_cast<int32_t>(from), static_cast<int32_t>(to)});
        } else {
            closingPassed = true;
            fragments.push_back({static_cast<int32_t>(from), n});
        }
    }
    if (closingPassed) {
        fragments.insert(fragments.begin(), Region{1, static_cast<int32_t>(positions[1])});
    }
    return fragments;
}

void IntersectRegions(RegionList& current, const RegionList& fragments) {
    RegionList scratch;
    IntersectRegions(current, fragments, scratch);
}

void IntersectRegions(RegionList& current, const RegionList& fragments, RegionList& scratch) {
    // In a chain both ends ascend, so the fragments overlapping a region form
    // one run [low, high) whose bounds only move forward from region to region.
    RegionList& overlaps = scratch;
    overlaps.clear();
    // Two chains overlap in at most |current| + |fragments| - 1 places unless
    // single positions repeat; reserving that avoids regrowing on big maps.
    overlaps.reserve(current.size() + fragments.size());
    std::size_t low = 0;
    std::size_t high = 0;
    for (const Region& q : current) {
        while (low < fragments.size() && fragments[low].Last < q.First) {
            ++low;
        }
        high = std::max(high, low);
        while (high < fragments.size() && fragments[high].First <= q.Last) {
            ++high;
        }
        for (std::size_t i = low; i < high; ++i) {
            const Region& r = fragments[i];
            overlaps.push_back({std::max(q.First, r.First), std::min(q.Last, r.Last)});
        }
    }
    current.swap(overlaps);
}

RegionList BuildRegions(const Sequence& sequence, const ConditionsList& conditions) {
    RegionList current{{1, SequenceLength(sequence)}};
    PositionTable positions;
    // The bitmaps cost about one search to build, so they pay from a few
    // checked entries on.
    const auto checked = std::count_if(conditions.entries.begin(), conditions.entries.end(),
                                       [](const EnzymeEntry& entry) { return entry.checked; });
    const auto bitmaps =
        checked >= kEntriesWorthBitmaps ? BaseBitmaps::Build(sequence) : std::nullopt;
    RegionList scratch;  // the other of two lists that trade places each step
    for (const auto& entry : conditions.entries) {
        if (!entry.checked) {
            continue;
        }
        if (current.empty()) {
            // Nothing can come back, but a later bad entry still fails the build.
            ReadSizeWindow(entry);
            continue;
        }
        IntersectRegions(
            current, CollectFragments(entry, sequence, positions, bitmaps ? &*bitmaps : nullptr),
            scratch);
    }
    return current;
}

}  // namespace tessaly
