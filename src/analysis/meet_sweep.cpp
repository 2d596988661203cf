// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/meet_sweep.h"

namespace tessaly {

MeetSweep::MeetSweep(int32_t n)
    : n_(n), blocks_((static_cast<std::size_t>(std::max(n, 0)) + 2 + 63) / 64) {}

uint64_t MeetSweep::Within(std::size_t w, int64_t first, int64_t last) {
    const auto base = static_cast<int64_t>(w * 64);
    const int64_t from = std::max<int64_t>(first - base, 0);
    const int64_t to = std::min<int64_t>(last - base, 63);
    if (from > to) {
        return 0;
    }
    const uint64_t upTo = to == 63 ? ~uint64_t{0} : (uint64_t{1} << (to + 1)) - 1;
    return upTo & (~uint64_t{0} << from);
}

void MeetSweep::Clear(std::vector<Block>& blocks, uint64_t Block::*plane, int32_t first,
                      int32_t last) {
    if (last < first) {
        return;
    }
    for (std::size_t w = Word(first); w <= Word(last); ++w) {
        blocks[w].*plane &= ~Within(w, first, last);
    }
}

void MeetSweep::AddTogether(std::span<const FragmentRun> runs) {
    // Positions a stretch: its blocks, 64 bytes each 64 positions, stay in
    // the second-level cache beside the fragments read.
    constexpr int32_t kStretch = int32_t{1} << 17;
    std::vector<EntryState> entries(runs.size());
    std::vector<std::size_t> next(runs.size(), 0);
    for (int64_t end = kStretch, more = 1; more != 0; end += kStretch) {
        more = 0;
        for (std::size_t r = 0; r < runs.size(); ++r) {
            const std::span<const Region> fragments = runs[r].fragments;
            std::size_t i = next[r];
            for (; i < fragments.size() && fragments[i].First < end; ++i) {
                Take(entries[r], fragments[i], runs[r].twice);
            }
            next[r] = i;
            more |= i < fragments.size() ? 1 : 0;
        }
    }
    for (const EntryState& entry : entries) {
        Close(entry);
    }
}

void MeetSweep::Merge(const MeetSweep& other) {
    for (std::size_t w = 0; w < blocks_.size(); ++w) {
        Block& mine = blocks_[w];
        const Block& theirs = other.blocks_[w];
        mine.holds &= theirs.holds;
        mine.crosses &= theirs.crosses;
        mine.boundary |= theirs.boundary;
        mine.beginsAndEnds |= theirs.beginsAndEnds;
        mine.beginsTwice |= theirs.beginsTwice | (mine.begins & theirs.begins);
        mine.begins |= theirs.begins;
        mine.endsTwice |= theirs.endsTwice | (mine.ends & theirs.ends);
        mine.ends |= theirs.ends;
    }
    for (const int32_t p : other.wholes_) {
        if (std::find(wholes_.begin(), wholes_.end(), p) == wholes_.end()) {
            wholes_.push_back(p);
        }
    }
}

uint64_t MeetSweep::CountRegions() const {
    uint64_t count = 0;
    for (std::size_t w = 0; w < blocks_.size(); ++w) {
        count += static_cast<uint64_t>(std::popcount(SinglePositions(w)) +
                                       std::popcount(StretchStarts(w)));
    }
    return count;
}

// The segments p..p + 1, for p in 1..n - 1, that every entry crosses.
uint64_t MeetSweep::Crossed(std::size_t w) const {
    return blocks_[w].crosses & Within(w, 1, int64_t{n_} - 1);
}

uint64_t MeetSweep::Wholes(std::size_t w) const {
    uint64_t bits = 0;
    for (const int32_t p : wholes_) {
        if (Word(p) == w) {
            bits |= Bit(p);
        }
    }
    return bits;
}

// p alone is a meet when every entry holds p and one entry's fragment begins
// there and another's ends there, or one fragment is p..p. A single entry
// whose fragments both end and begin at p (and no other entry doing either)
// gives none: it takes one fragment.
uint64_t MeetSweep::SinglePositions(std::size_t w) const {
    const Block& b = blocks_[w];
    const uint64_t onlyOneEach = ~b.beginsTwice & ~b.endsTwice;
    const uint64_t meet = b.begins & b.ends & ~(onlyOneEach & b.beginsAndEnds);
    return b.holds & (Wholes(w) | meet) & Within(w, 1, n_);
}

// A stretch begins at p where every entry crosses p..p + 1 and either some
// fragment begins or ends at p or the segment before is not crossed by all.
uint64_t MeetSweep::StretchStarts(std::size_t w) const {
    const uint64_t crossed = Crossed(w);
    const uint64_t before = (crossed << 1) | (w == 0 ? 0 : Crossed(w - 1) >> 63);
    return crossed & (blocks_[w].boundary | ~before);
}

// The first position after p where a fragment begins or ends, or the
// segment on is not crossed by all: there the stretch from p ends. Position
// n always ends it.
int32_t MeetSweep::StretchEnd(int32_t p) const {
    const int32_t from = p + 1;
    std::size_t w = Word(from);
    uint64_t stops = (blocks_[w].boundary | ~Crossed(w)) & (~uint64_t{0} << (from % 64));
    while (stops == 0) {
        ++w;
        stops = blocks_[w].boundary | ~Crossed(w);
    }
    return static_cast<int32_t>(w * 64 + static_cast<std::size_t>(std::countr_zero(stops)));
}

}  // namespace tessaly
