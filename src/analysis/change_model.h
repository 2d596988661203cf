// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/band_matching.h"
#include "analysis/memory_limit.h"
#include "domain/region.h"

namespace tessaly {

// The mutant differs from the loaded molecule by one change at one place x:
// D bases inserted after x, the D bases from x on deleted, or the base at x
// changed to one of the other three. An insertion or a deletion destroys
// every site occurrence it breaks into or removes and makes none; a base
// change gives exactly the occurrences of the mutant's letters.
enum class ChangeKind { Insertion, Deletion, BaseChange };

// Which way round a known insert went in: its letters as written, or
// reversed and complemented.
enum class InsertOrientation { AsWritten, Reversed };

// The orientations of a known insert that fit somewhere in a stretch.
struct Orientations {
    bool asWritten = false;
    bool reversed = false;

    friend bool operator==(const Orientations&, const Orientations&) = default;
};

// The changes sought: by default any of the three, of any length.
struct ChangeSearch {
    bool insertions = true;
    bool deletions = true;
    bool baseChanges = true;
    // The inserted or deleted length, when it is known (a transposon or a
    // cassette); unknown, it is the same in every lane.
    std::optional<int64_t> size{};
    // The inserted letters, when they are known (a transposon, a cassette
    // of known sequence): only insertions are sought, D is their length, and
    // each place is tried with them as written and reversed and
    // complemented. The mutant's letters are then known everywhere.
    std::optional<std::string> insert{};
    // The bytes the search's tables may take at once: past them it fails
    // with "Out of memory", as a map build does, before it allocates.
    uint64_t memoryBudget = kNoMemoryLimit;

    static ChangeSearch InsertionOf(int64_t size) {
        return {.insertions = true, .deletions = false, .baseChanges = false, .size = size};
    }
    static ChangeSearch DeletionOf(int64_t size) {
        return {.insertions = false, .deletions = true, .baseChanges = false, .size = size};
    }
    static ChangeSearch InsertOf(std::string letters) {
        const auto length = static_cast<int64_t>(letters.size());
        return {.insertions = true,
                .deletions = false,
                .baseChanges = false,
                .size = length,
                .insert = std::move(letters)};
    }
};

// A lane the gel was read for: the entry's site and the bands it showed.
struct ReadLane {
    std::string site;
    std::vector<int64_t> bands;
};

// An explanation's longest length D when every longer one fits too: an
// insert its entry may cut into pieces that run with any band.
inline constexpr int64_t kAnyLonger = std::numeric_limits<int64_t>::max() / 4;

// One way a change explains a lane: which predicted fragments it changed
// and what became of them.
struct LaneExplanation {
    ChangeKind kind = ChangeKind::Insertion;
    // The predicted fragments that are gone from the mutant's lane, ascending.
    std::vector<int64_t> changed{};
    // A base change: the fragments it forms in their place, ascending.
    std::vector<int64_t> formed{};
    // An insertion or deletion: the band the one fragment it forms went to,
    // none when that fragment is too short for the gel to show (or, at a
    // linear molecule's left end, empty), and the lengths D it implies.
    std::optional<int64_t> band{};
    int64_t sizeLow = 0;
    int64_t sizeHigh = 0;
    // An insert of unknown letters that holds sites of the lane's entry:
    // the bands its junction fragments went to (none for one too short to
    // show; one only where they join round a circle cut nowhere else), and
    // whether fragments from within it took bands too. With a known
    // insert, the fragments it formed are in `formed` and its orientation
    // is named.
    std::vector<std::optional<int64_t>> junctionBands{};
    bool insertTakesBands = false;
    std::optional<InsertOrientation> orientation{};

    friend bool operator==(const LaneExplanation&, const LaneExplanation&) = default;
};

// What the search found for one read lane.
struct LaneFinding {
    // The lane's predicted fragments (the loaded molecule's digest) and the
    // bands read, ascending.
    std::vector<int64_t> predicted{};
    std::vector<int64_t> bands{};
    // The digest of the loaded molecule already explains the lane.
    bool unchangedExplains = false;
    // Every way a candidate change explains it, one per kind, changed and
    // formed fragments and band, with the lengths D of all of them united.
    std::vector<LaneExplanation> explanations;
    // The sizes of the predicted fragments that the candidate changes
    // touched, the holder of each candidate place among them: a window
    // that passes these puts every candidate place on the map. Empty when
    // no change touched the lane.
    std::optional<SizeSpan> touched;
};

struct LocatedChange {
    // The runs of candidate places, ascending, as the map gives regions.
    RegionList candidates;
    // With a known insert, per candidate stretch: the orientations that fit
    // at some place in it. Empty otherwise.
    std::vector<Orientations> orientations;
    std::vector<LaneFinding> lanes;  // one per read lane, in order
};

}  // namespace tessaly
