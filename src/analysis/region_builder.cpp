// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/region_builder.h"

#include <algorithm>
#include <optional>
#include <span>

#include "analysis/distinct_map.h"
#include "analysis/passing_fragments.h"
#include "analysis/repeat_bound.h"
#include "analysis/repeat_census.h"
#include "domain/error.h"

namespace tessaly {

RegionList CollectFragments(const EnzymeEntry& entry, const Sequence& sequence,
                            PositionTable& positions, const BaseBitmaps* bitmaps,
                            const DigestOptions& digest) {
    const SizeWindow window = ReadSizeWindow(entry);
    FindSites(entry.site, sequence, bitmaps, positions, digest);
    RegionList fragments;
    ForEachPassingFragment(positions, SequenceLength(sequence), window,
                           [&](const Region& fragment) { fragments.push_back(fragment); });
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
// two lists it reads.
uint64_t RegionsWithin(uint64_t memoryBudget, const RegionList& current,
                       const RegionList& fragments) {
    const uint64_t held = (uint64_t{current.size()} + fragments.size()) * sizeof(Region);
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
                      const MapOptions& options) {
    const uint64_t count =
        CountOverlapsWithin(current, fragments, options.distinct,
                            RegionsWithin(options.memoryBudget, current, fragments));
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

std::size_t CheckedCount(const ConditionsList& conditions) {
    return static_cast<std::size_t>(
        std::count_if(conditions.entries.begin(), conditions.entries.end(),
                      [](const EnzymeEntry& entry) { return entry.checked; }));
}

RegionList CoveredRuns(const RegionList& regions) {
    RegionList runs;
    for (const Region& region : regions) {
        if (!runs.empty() && region.First <= runs.back().Last + 1) {
            runs.back().Last = std::max(runs.back().Last, region.Last);
        } else {
            runs.push_back(region);
        }
    }
    return runs;
}

namespace {

// Finds each checked entry's passing fragments in list order, into one
// table reused from entry to entry.
class FragmentSource {
  public:
    FragmentSource(const Sequence& sequence, const ConditionsList& conditions,
                   const DigestOptions& digest)
        : sequence_(sequence),
          digest_(digest),
          bitmaps_(BitmapsForSearches(sequence, CheckedCount(conditions), digest)) {}

    RegionList Of(const EnzymeEntry& entry) {
        return CollectFragments(entry, sequence_, positions_, bitmaps_ ? &*bitmaps_ : nullptr,
                                digest_);
    }

  private:
    const Sequence& sequence_;
    DigestOptions digest_;
    std::optional<BaseBitmaps> bitmaps_;
    PositionTable positions_;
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
// filling the memory step by step; a map whose repeats explode is proved
// too large from a few positions before the whole count is tried.
RegionList BuildInListOrder(const Sequence& sequence, const ConditionsList& conditions,
                            const MapOptions& options) {
    RegionList current = WholeSequence(sequence);
    FragmentSource source(sequence, conditions, options.digest);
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
            const auto fragmentsOf = [&](const EnzymeEntry& later) { return source.Of(later); };
            if (RepeatsSurelyOutgrow(current, fragments, entries.subspan(i + 1), fragmentsOf,
                                     SequenceLength(sequence), options.memoryBudget)) {
                throw Error("Out of memory");
            }
            CheckWrittenStepsFit(current, fragments, entries.subspan(i + 1), fragmentsOf,
                                 options.memoryBudget);
            countedAhead = true;
        }
        IntersectRegions(current, fragments, scratch, options);
    }
    return current;
}

}  // namespace

RegionList BuildRegions(const Sequence& sequence, const ConditionsList& conditions,
                        const MapOptions& options) {
    return options.distinct ? BuildDistinctMap(sequence, conditions, options)
                            : BuildInListOrder(sequence, conditions, options);
}

}  // namespace tessaly
