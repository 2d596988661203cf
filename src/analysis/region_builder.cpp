// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/region_builder.h"

#include <algorithm>
#include <optional>
#include <span>

#include "analysis/repeat_census.h"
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

// Calls emit(overlap) for each overlap in the nested loops' order, leaving
// out, when `distinct`, one equal to the overlap before it; stops early when
// emit returns false. Equal overlaps can only be neighbours, since the
// overlaps form a chain.
template <typename Emit>
void ForEachOverlap(const RegionList& current, const RegionList& fragments, bool distinct,
                    Emit emit) {
    bool emitted = false;
    Region previous;
    ForEachOverlapRun(current, fragments, [&](const Region& q, std::size_t low, std::size_t high) {
        for (std::size_t i = low; i < high; ++i) {
            const Region& r = fragments[i];
            const Region overlap{std::max(q.First, r.First), std::min(q.Last, r.Last)};
            if (distinct && emitted && overlap == previous) {
                continue;
            }
            previous = overlap;
            emitted = true;
            if (!emit(overlap)) {
                return false;
            }
        }
        return true;
    });
}

// How many regions the step may write: what the budget leaves beside the
// lists it reads and those the build holds elsewhere.
uint64_t RegionsWithin(uint64_t memoryBudget, const RegionList& current,
                       const RegionList& fragments, uint64_t heldElsewhere) {
    const uint64_t held =
        (uint64_t{current.size()} + fragments.size()) * sizeof(Region) + heldElsewhere;
    return memoryBudget > held ? (memoryBudget - held) / sizeof(Region) : 0;
}

// The number of overlaps, counted without writing them; more than `most`
// fails the step at once, so the count stays below `most` + the length
// of one run and cannot overflow.
uint64_t CountOverlapsWithin(const RegionList& current, const RegionList& fragments, bool distinct,
                             uint64_t most) {
    uint64_t count = 0;
    if (distinct) {
        ForEachOverlap(current, fragments, true, [&](const Region&) { return ++count <= most; });
    } else {
        ForEachOverlapRun(current, fragments,
                          [&](const Region&, std::size_t low, std::size_t high) {
                              count += high - low;
                              return count <= most;
                          });
    }
    if (count > most) {
        throw Error("Out of memory");
    }
    return count;
}

}  // namespace

void IntersectRegions(RegionList& current, const RegionList& fragments, RegionList& scratch,
                      const MapOptions& options, uint64_t heldElsewhere) {
    const uint64_t count =
        CountOverlapsWithin(current, fragments, options.distinct,
                            RegionsWithin(options.memoryBudget, current, fragments, heldElsewhere));
    RegionList& overlaps = scratch;
    overlaps.clear();
    if (overlaps.capacity() < count) {
        // Let the old list go before the new one is taken, so the two
        // never stand side by side beyond the budget.
        RegionList().swap(overlaps);
        overlaps.reserve(static_cast<std::size_t>(count));
    }
    ForEachOverlap(current, fragments, options.distinct, [&](const Region& overlap) {
        overlaps.push_back(overlap);
        return true;
    });
    current.swap(overlaps);
}

namespace {

// Finds each checked entry's passing fragments in list order, searching in
// the base bitmaps from a few checked entries on (they cost about one search
// to build).
class FragmentSource {
  public:
    FragmentSource(const Sequence& sequence, const ConditionsList& conditions)
        : sequence_(sequence) {
        const auto checked = std::count_if(conditions.entries.begin(), conditions.entries.end(),
                                           [](const EnzymeEntry& entry) { return entry.checked; });
        if (checked >= kEntriesWorthBitmaps) {
            bitmaps_ = BaseBitmaps::Build(sequence);
        }
    }

    RegionList Of(const EnzymeEntry& entry) {
        return CollectFragments(entry, sequence_, positions_, bitmaps_ ? &*bitmaps_ : nullptr);
    }

  private:
    const Sequence& sequence_;
    PositionTable positions_;
    std::optional<BaseBitmaps> bitmaps_;
};

RegionList WholeSequence(const Sequence& sequence) {
    return {{1, SequenceLength(sequence)}};
}

// Whether a step would write more regions than its two lists hold, which
// only repeated single positions make a step do.
bool Multiplies(const RegionList& current, const RegionList& fragments) {
    uint64_t count = 0;
    const uint64_t most = uint64_t{current.size()} + fragments.size();
    ForEachOverlapRun(current, fragments, [&](const Region&, std::size_t low, std::size_t high) {
        count += high - low;
        return count <= most;
    });
    return count > most;
}

// The written build: each checked entry in turn narrows the map so far.
// Once repeats start to multiply, the later steps are counted ahead, so
// that a map too large for the budget fails at once rather than after
// filling the memory step by step.
RegionList BuildInListOrder(const Sequence& sequence, const ConditionsList& conditions,
                            const MapOptions& options) {
    RegionList current = WholeSequence(sequence);
    FragmentSource source(sequence, conditions);
    RegionList scratch;  // the other of two lists that trade places each step
    bool countedAhead = options.memoryBudget == kNoMemoryLimit;
    const std::span<const EnzymeEntry> entries = conditions.entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const EnzymeEntry& entry = entries[i];
        if (!entry.checked) {
            continue;
        }
        if (current.empty()) {
            // Nothing can come back, but a later bad entry still fails the build.
            ReadSizeWindow(entry);
            continue;
        }
        const RegionList fragments = source.Of(entry);
        if (!countedAhead && Multiplies(current, fragments)) {
            CheckWrittenStepsFit(
                current, fragments, entries.subspan(i + 1),
                [&](const EnzymeEntry& later) { return source.Of(later); }, options.memoryBudget);
            countedAhead = true;
        }
        IntersectRegions(current, fragments, scratch, options);
    }
    return current;
}

// A distinct map of 2^level entries, waiting for its partner.
struct PartialMap {
    int level = 0;
    RegionList regions;
};

// Partial maps in the way of a binary counter: the entries 1..k in list
// order are held as at most log2(k) + 1 maps of 2^level entries each,
// and two maps of one level become one of the next. Every fragment thus
// takes part in about log2(entries) steps.
class PartialMaps {
  public:
    explicit PartialMaps(const MapOptions& options) : options_(options) {}

    void Add(RegionList regions) {
        PartialMap map{0, std::move(regions)};
        while (!maps_.empty() && maps_.back().level == map.level) {
            Merge(map.regions);
            ++map.level;
        }
        heldBytes_ += Bytes(map.regions);
        maps_.push_back(std::move(map));
        if (maps_.back().regions.empty()) {
            // Every later step would be empty too.
            maps_.clear();
            maps_.push_back({});
            heldBytes_ = 0;
            empty_ = true;
        }
    }

    bool Empty() const { return empty_; }

    // Folds what is left, smallest first, into `start`.
    RegionList Into(RegionList start) {
        while (!maps_.empty()) {
            Merge(start);
        }
        return start;
    }

  private:
    static uint64_t Bytes(const RegionList& regions) { return regions.size() * sizeof(Region); }

    // Intersects `regions` with the top map, which it takes off the stack.
    // Both inputs are let go afterwards: a spare list kept for reuse would
    // stand beside the ever larger maps of the last steps.
    void Merge(RegionList& regions) {
        const RegionList top = std::move(maps_.back().regions);
        maps_.pop_back();
        heldBytes_ -= Bytes(top);
        RegionList scratch;
        IntersectRegions(regions, top, scratch, options_, heldBytes_);
    }

    MapOptions options_;
    std::vector<PartialMap> maps_;
    uint64_t heldBytes_ = 0;
    bool empty_ = false;
};

RegionList BuildDistinct(const Sequence& sequence, const ConditionsList& conditions,
                         const MapOptions& options) {
    FragmentSource fragments(sequence, conditions);
    PartialMaps partial(options);
    for (const auto& entry : conditions.entries) {
        if (!entry.checked) {
            continue;
        }
        if (partial.Empty()) {
            ReadSizeWindow(entry);
            continue;
        }
        partial.Add(fragments.Of(entry));
    }
    return partial.Into(WholeSequence(sequence));
}

}  // namespace

RegionList BuildRegions(const Sequence& sequence, const ConditionsList& conditions,
                        const MapOptions& options) {
    return options.distinct ? BuildDistinct(sequence, conditions, options)
                            : BuildInListOrder(sequence, conditions, options);
}

}  // namespace tessaly
