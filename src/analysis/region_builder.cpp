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

namespace {

// Calls visit(q, low, high) for each current region q with the run
// [low, high) of fragments that overlap it, and stops early when visit
// returns false. In a chain both ends ascend, so each run's bounds only
// move forward from region to region.
template <typename Visit>
void ForEachOverlapRun(const RegionList& current, const RegionList& fragments, Visit visit) {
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
        if (!visit(q, low, high)) {
            return;
        }
    }
}

// How many regions the step may write: what the budget leaves beside the
// two lists it reads.
uint64_t RegionsWithin(uint64_t memoryBudget, const RegionList& current,
                       const RegionList& fragments) {
    const uint64_t held = (uint64_t{current.size()} + fragments.size()) * sizeof(Region);
    return memoryBudget > held ? (memoryBudget - held) / sizeof(Region) : 0;
}

// The number of overlaps, counted without writing them; more than `most`
// fails the step at once, so the count stays below `most` + the length
// of one run and cannot overflow.
uint64_t CountOverlapsWithin(const RegionList& current, const RegionList& fragments,
                             uint64_t most) {
    uint64_t count = 0;
    ForEachOverlapRun(current, fragments, [&](const Region&, std::size_t low, std::size_t high) {
        count += high - low;
        return count <= most;
    });
    if (count > most) {
        throw Error("Out of memory");
    }
    return count;
}

}  // namespace

void IntersectRegions(RegionList& current, const RegionList& fragments, RegionList& scratch,
                      uint64_t memoryBudget) {
    const uint64_t count =
        CountOverlapsWithin(current, fragments, RegionsWithin(memoryBudget, current, fragments));
    RegionList& overlaps = scratch;
    overlaps.clear();
    if (overlaps.capacity() < count) {
        // Let the old list go before the new one is taken, so the two
        // never stand side by side beyond the budget.
        RegionList().swap(overlaps);
        overlaps.reserve(static_cast<std::size_t>(count));
    }
    ForEachOverlapRun(current, fragments, [&](const Region& q, std::size_t low, std::size_t high) {
        for (std::size_t i = low; i < high; ++i) {
            const Region& r = fragments[i];
            overlaps.push_back({std::max(q.First, r.First), std::min(q.Last, r.Last)});
        }
        return true;
    });
    current.swap(overlaps);
}

RegionList BuildRegions(const Sequence& sequence, const ConditionsList& conditions,
                        uint64_t memoryBudget) {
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
            scratch, memoryBudget);
    }
    return current;
}

}  // namespace tessaly
