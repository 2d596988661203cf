// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include "domain/region.h"

namespace tessaly {

// What the entries seen so far say of each position p of 1..n, and of the
// segment from p to p + 1, a few bits each: enough to give the distinct map,
// whose regions are the non-empty meets of one passing fragment per entry.
// The bits of 64 positions lie together in one cache line, so that a cut
// touches one line, not one per kind of bit: a whole catalogue cuts millions
// of times.
class MeetSweep {
  public:
    explicit MeetSweep(int32_t n);

    // One entry's passing fragments, in chain order: forEachFragment(visit)
    // calls visit(region) for each. `twice` adds them as two entries alike.
    template <typename Fragments>
    void Add(const Fragments& forEachFragment, bool twice = false);

    // One entry's passing fragments, in chain order; `twice` as in Add.
    struct FragmentRun {
        std::span<const Region> fragments;
        bool twice = false;
    };

    // Several entries at once, as if Add had taken each, a stretch of
    // positions at a time: the sweep's memory of a stretch stays in the
    // cache while every entry's fragments there are taken. An entry whose
    // cuts lie thousands of positions apart would otherwise find each in a
    // line of its own, out of the cache.
    void AddTogether(std::span<const FragmentRun> runs);

    // Takes in what another sweep, over other entries of the same sequence,
    // recorded: as if this one had seen those entries too. The sweep does
    // not depend on the order in which it sees the entries.
    void Merge(const MeetSweep& other);

    // How many regions ForEachRegion gives.
    uint64_t CountRegions() const;

    // Calls emit(region) for each region of the distinct map, in chain
    // order: at each position its single position, then the stretch that
    // begins there. Costs the regions and n / 64.
    template <typename Emit>
    void ForEachRegion(Emit emit) const;

    uint64_t Bytes() const { return blocks_.size() * sizeof(Block); }

  private:
    // How far Add has got through one entry's fragments.
    struct EntryState {
        int32_t held = 1;     // the first position no fragment so far holds
        int32_t crossed = 1;  // the first segment no fragment so far crosses
        int32_t lastEnd = 0;
    };

    void Take(EntryState& entry, const Region& f, bool twice);
    void Close(const EntryState& entry);

    // 64 positions, bit i of each word standing for position 64 w + i.
    struct alignas(64) Block {
        uint64_t holds = ~uint64_t{0};    // every entry has a fragment holding p
        uint64_t crosses = ~uint64_t{0};  // every entry has one holding p and p + 1
        uint64_t boundary = 0;            // some fragment begins or ends at p
        uint64_t begins = 0;              // an entry's fragment (longer than p..p) begins at p
        uint64_t beginsTwice = 0;         // two entries' fragments do
        uint64_t ends = 0;
        uint64_t endsTwice = 0;
        uint64_t beginsAndEnds = 0;  // one entry's fragments end and begin at p
    };

    static std::size_t Word(int32_t p) { return static_cast<std::size_t>(p) / 64; }
    static uint64_t Bit(int32_t p) { return uint64_t{1} << (static_cast<unsigned>(p) % 64); }
    static uint64_t Within(std::size_t w, int64_t first, int64_t last);
    static void Clear(std::vector<Block>& blocks, uint64_t Block::*plane, int32_t first,
                      int32_t last);
    static void Count(uint64_t& once, uint64_t& twice, uint64_t bit, bool again) {
        twice |= again ? bit : once & bit;
        once |= bit;
    }

    uint64_t Crossed(std::size_t w) const;
    uint64_t Wholes(std::size_t w) const;
    uint64_t SinglePositions(std::size_t w) const;
    uint64_t StretchStarts(std::size_t w) const;
    int32_t StretchEnd(int32_t p) const;

    int32_t n_;
    std::vector<Block> blocks_;
    // The positions of fragments p..p, kept apart for room: only the split
    // closing fragment can give one, (1, 1) or (n, n).
    std::vector<int32_t> wholes_;
};

inline void MeetSweep::Take(EntryState& entry, const Region& f, bool twice) {
    Clear(blocks_, &Block::holds, entry.held, f.First - 1);
    Clear(blocks_, &Block::crosses, entry.crossed, f.First - 1);
    entry.held = std::max(entry.held, f.Last + 1);
    entry.crossed = std::max(entry.crossed, f.Last);
    Block& first = blocks_[Word(f.First)];
    first.boundary |= Bit(f.First);
    if (f.First == f.Last) {
        if (std::find(wholes_.begin(), wholes_.end(), f.First) == wholes_.end()) {
            wholes_.push_back(f.First);
        }
        return;
    }
    Count(first.begins, first.beginsTwice, Bit(f.First), twice);
    if (f.First == entry.lastEnd) {
        first.beginsAndEnds |= Bit(f.First);
    }
    Block& last = blocks_[Word(f.Last)];
    last.boundary |= Bit(f.Last);
    Count(last.ends, last.endsTwice, Bit(f.Last), twice);
    entry.lastEnd = f.Last;
}

inline void MeetSweep::Close(const EntryState& entry) {
    Clear(blocks_, &Block::holds, entry.held, n_);
    Clear(blocks_, &Block::crosses, entry.crossed, n_ - 1);
}

template <typename Fragments>
void MeetSweep::Add(const Fragments& forEachFragment, bool twice) {
    EntryState entry;
    forEachFragment([&](const Region& f) { Take(entry, f, twice); });
    Close(entry);
}

template <typename Emit>
void MeetSweep::ForEachRegion(Emit emit) const {
    for (std::size_t w = 0; w < blocks_.size(); ++w) {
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

}  // namespace tessaly
