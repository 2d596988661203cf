// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/distinct_map.h"

#include <atomic>
#include <bit>
#include <future>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "analysis/passing_fragments.h"
#include "analysis/site_finder.h"
#include "domain/error.h"

namespace tessaly {

namespace {

// One bit per position 0..n + 1.
class PositionBits {
  public:
    PositionBits(int32_t n, bool value)
        : words_((static_cast<std::size_t>(n) + 2 + 63) / 64, value ? ~uint64_t{0} : 0) {}

    bool operator[](int32_t p) const { return ((words_[Word(p)] >> Bit(p)) & 1) != 0; }
    void Set(int32_t p) { words_[Word(p)] |= uint64_t{1} << Bit(p); }

    // Clears first..last (nothing when last < first).
    void Clear(int32_t first, int32_t last) {
        for (int32_t p = first; p <= last && Bit(p) != 0; ++p) {
            Reset(p);
            first = p + 1;
        }
        for (; first <= last && last - first >= 63; first += 64) {
            words_[Word(first)] = 0;
        }
        for (int32_t p = first; p <= last; ++p) {
            Reset(p);
        }
    }

    uint64_t Bytes() const { return words_.size() * sizeof(uint64_t); }
    std::size_t WordCount() const { return words_.size(); }
    uint64_t& WordAt(std::size_t w) { return words_[w]; }
    uint64_t WordAt(std::size_t w) const { return words_[w]; }

  private:
    static std::size_t Word(int32_t p) { return static_cast<std::size_t>(p) / 64; }
    static unsigned Bit(int32_t p) { return static_cast<unsigned>(p) % 64; }
    void Reset(int32_t p) { words_[Word(p)] &= ~(uint64_t{1} << Bit(p)); }

    std::vector<uint64_t> words_;
};

// What the entries seen so far say of each position p, and of the segment
// between p and p + 1.
class Sweep {
  public:
    explicit Sweep(int32_t n)
        : n_(n),
          everyHolds_(n, true),
          everyCrosses_(n, true),
          boundary_(n, false),
          begins_(n, false),
          beginsTwice_(n, false),
          ends_(n, false),
          endsTwice_(n, false),
          beginsAndEnds_(n, false),
          whole_(n, false) {}

    // One entry's passing fragments, in chain order.
    template <typename Fragments>
    void Add(const Fragments& forEachFragment) {
        int32_t held = 1;     // the first position no fragment so far holds
        int32_t crossed = 1;  // the first segment no fragment so far crosses
        int32_t lastEnd = 0;
        forEachFragment([&](const Region& f) {
            everyHolds_.Clear(held, f.First - 1);
            everyCrosses_.Clear(crossed, f.First - 1);
            held = std::max(held, f.Last + 1);
            crossed = std::max(crossed, f.Last);
            boundary_.Set(f.First);
            boundary_.Set(f.Last);
            if (f.First == f.Last) {
                whole_.Set(f.First);
            } else {
                Count(begins_, beginsTwice_, f.First);
                Count(ends_, endsTwice_, f.Last);
                if (f.First == lastEnd) {
                    beginsAndEnds_.Set(f.First);
                }
                lastEnd = f.Last;
            }
        });
        everyHolds_.Clear(held, n_);
        everyCrosses_.Clear(crossed, n_ - 1);
    }

    // Takes in what another sweep, over other entries of the same sequence,
    // recorded: as if this one had seen those entries too.
    void Merge(const Sweep& other) {
        for (std::size_t w = 0; w < everyHolds_.WordCount(); ++w) {
            everyHolds_.WordAt(w) &= other.everyHolds_.WordAt(w);
            everyCrosses_.WordAt(w) &= other.everyCrosses_.WordAt(w);
            boundary_.WordAt(w) |= other.boundary_.WordAt(w);
            whole_.WordAt(w) |= other.whole_.WordAt(w);
            beginsAndEnds_.WordAt(w) |= other.beginsAndEnds_.WordAt(w);
            MergeCount(begins_, beginsTwice_, other.begins_, other.beginsTwice_, w);
            MergeCount(ends_, endsTwice_, other.ends_, other.endsTwice_, w);
        }
    }

    // How many regions ForEachRegion gives.
    uint64_t CountRegions() const {
        uint64_t count = 0;
        for (std::size_t w = 0; w < everyHolds_.WordCount(); ++w) {
            count += static_cast<uint64_t>(std::popcount(SinglePositions(w)) +
                                           std::popcount(StretchStarts(w)));
        }
        return count;
    }

    // Calls emit(region) for each region of the distinct map, in chain order:
    // at each position its single position, then the stretch beginning there.
    // Works 64 positions at a time, so the cost is the regions and n / 64.
    template <typename Emit>
    void ForEachRegion(Emit emit) const {
        const std::size_t words = everyHolds_.WordCount();
        for (std::size_t w = 0; w < words; ++w) {
            const uint64_t singles = SinglePositions(w);
            const uint64_t starts = StretchStarts(w);
            for (uint64_t either = singles | starts; either != 0; either &= either - 1) {
                const int bit = std::countr_zero(either);
                const uint64_t one = uint64_t{1} << bit;
                const auto p = static_cast<int32_t>(w * 64 + static_cast<std::size_t>(bit));
                if ((singles & one) != 0) {
                    emit(Region{p, p});
                }
                if ((starts & one) != 0) {
                    emit(Region{p, StretchEnd(p)});
                }
            }
        }
    }

    uint64_t Bytes() const { return 9 * everyHolds_.Bytes(); }

  private:
    static void MergeCount(PositionBits& once, PositionBits& twice, const PositionBits& otherOnce,
                           const PositionBits& otherTwice, std::size_t w) {
        twice.WordAt(w) |= otherTwice.WordAt(w) | (once.WordAt(w) & otherOnce.WordAt(w));
        once.WordAt(w) |= otherOnce.WordAt(w);
    }

    static void Count(PositionBits& once, PositionBits& twice, int32_t p) {
        if (once[p]) {
            twice.Set(p);
        }
        once.Set(p);
    }

    // The bits of word w that stand for positions first..last.
    static uint64_t Within(std::size_t w, int64_t first, int64_t last) {
        const auto base = static_cast<int64_t>(w * 64);
        const int64_t from = std::max<int64_t>(first - base, 0);
        const int64_t to = std::min<int64_t>(last - base, 63);
        if (from > to) {
            return 0;
        }
        const uint64_t upTo = to == 63 ? ~uint64_t{0} : (uint64_t{1} << (to + 1)) - 1;
        return upTo & (~uint64_t{0} << from);
    }

    uint64_t Inside(std::size_t w) const { return Within(w, 1, n_); }

    // The segments p..p + 1, for p in 1..n - 1, that every entry crosses.
    uint64_t Crossed(std::size_t w) const {
        return everyCrosses_.WordAt(w) & Within(w, 1, int64_t{n_} - 1);
    }

    // p alone is a meet when every entry holds p and one entry's fragment
    // begins there and another's ends there, or one fragment is p..p. A
    // single entry whose fragments both end and begin at p (and no other
    // entry doing either) gives none: it takes one fragment.
    uint64_t SinglePositions(std::size_t w) const {
        const uint64_t onlyOneEach = ~beginsTwice_.WordAt(w) & ~endsTwice_.WordAt(w);
        const uint64_t meet =
            begins_.WordAt(w) & ends_.WordAt(w) & ~(onlyOneEach & beginsAndEnds_.WordAt(w));
        return everyHolds_.WordAt(w) & (whole_.WordAt(w) | meet) & Inside(w);
    }

    // A stretch begins at p where every entry crosses p..p + 1 and either some
    // fragment begins or ends at p or the segment before is not crossed by all.
    uint64_t StretchStarts(std::size_t w) const {
        const uint64_t crossed = Crossed(w);
        const uint64_t before = (crossed << 1) | (w == 0 ? 0 : Crossed(w - 1) >> 63);
        return crossed & (boundary_.WordAt(w) | ~before);
    }

    // The first position after p where a fragment begins or ends or the
    // segment on is not crossed by all: there the stretch from p ends.
    int32_t StretchEnd(int32_t p) const {
        const int32_t from = p + 1;
        auto w = static_cast<std::size_t>(from) / 64;
        uint64_t stops = (boundary_.WordAt(w) | ~Crossed(w)) & (~uint64_t{0} << (from % 64));
        while (stops == 0) {
            ++w;
            stops = boundary_.WordAt(w) | ~Crossed(w);
        }
        return static_cast<int32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(stops)));
    }

    int32_t n_;
    PositionBits everyHolds_;    // every entry has a fragment holding p
    PositionBits everyCrosses_;  // every entry has a fragment holding p and p + 1
    PositionBits boundary_;      // some fragment begins or ends at p
    PositionBits begins_;        // some entry's fragment (longer than p..p) begins at p
    PositionBits beginsTwice_;   // two entries' fragments do
    PositionBits ends_;
    PositionBits endsTwice_;
    PositionBits beginsAndEnds_;  // one entry's fragments end and begin at p
    PositionBits whole_;          // a fragment is p..p
};

// One checked entry's share of the sweep.
struct EntryJob {
    std::string_view site;
    SizeWindow window;
};

// Takes jobs one after another, by a counter the threads share, so that
// the heavy sites spread themselves; adds each to the thread's own sweep.
// Stops, setting `emptied`, at a job that lets no fragment through, since
// the map is then empty, and as soon as another thread has.
void SweepJobs(const Sequence& sequence, const BaseBitmaps* bitmaps,
               const std::vector<EntryJob>& jobs, std::atomic<std::size_t>& next, Sweep& sweep,
               std::atomic<bool>& emptied) {
    const int32_t n = SequenceLength(sequence);
    PositionTable positions;
    for (std::size_t i = next++; i < jobs.size() && !emptied.load(); i = next++) {
        FindSites(jobs[i].site, sequence, bitmaps, positions);
        bool passes = false;
        sweep.Add([&](auto visit) {
            ForEachPassingFragment(positions, n, jobs[i].window, [&](const Region& fragment) {
                passes = true;
                visit(fragment);
            });
        });
        if (!passes) {
            emptied.store(true);
        }
    }
}

// Sweeps the jobs on two threads where there are two cores, each into its
// own sweep, and merges the two; the sweep does not depend on the order in
// which it sees the entries.
Sweep SweepAll(const Sequence& sequence, const std::vector<EntryJob>& jobs,
               std::atomic<bool>& emptied) {
    const int32_t n = SequenceLength(sequence);
    const auto bitmaps =
        jobs.size() >= kEntriesWorthBitmaps ? BaseBitmaps::Build(sequence) : std::nullopt;
    const BaseBitmaps* planes = bitmaps ? &*bitmaps : nullptr;
    std::atomic<std::size_t> next = 0;
    Sweep sweep(n);
    std::future<Sweep> other;
    if (jobs.size() >= 2 && std::thread::hardware_concurrency() >= 2) {
        try {
            other = std::async(std::launch::async, [&] {
                Sweep second(n);
                SweepJobs(sequence, planes, jobs, next, second, emptied);
                return second;
            });
        } catch (const std::system_error&) {
            // No thread to be had: this one does it all.
        }
    }
    SweepJobs(sequence, planes, jobs, next, sweep, emptied);
    if (other.valid()) {
        sweep.Merge(other.get());
    }
    return sweep;
}

}  // namespace

RegionList BuildDistinctMap(const Sequence& sequence, const ConditionsList& conditions,
                            uint64_t memoryBudget) {
    // Every window is read first, so that a bad entry fails the build as in
    // list order, wherever the sweep would have stopped.
    std::vector<EntryJob> jobs;
    for (const EnzymeEntry& entry : conditions.entries) {
        if (entry.checked) {
            jobs.push_back({entry.site, ReadSizeWindow(entry)});
        }
    }
    if (jobs.empty()) {
        return {{1, SequenceLength(sequence)}};
    }
    std::atomic<bool> emptied = false;
    const Sweep sweep = SweepAll(sequence, jobs, emptied);
    if (emptied.load()) {
        return {};
    }
    const uint64_t count = sweep.CountRegions();
    if (count * sizeof(Region) + sweep.Bytes() > memoryBudget) {
        throw Error("Out of memory");
    }
    RegionList regions;
    regions.reserve(static_cast<std::size_t>(count));
    sweep.ForEachRegion([&](const Region& region) { regions.push_back(region); });
    return regions;
}

}  // namespace tessaly
