// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "analysis/band_matching.h"

namespace tessaly {

// The states of the band matching ("bands up to j held") at every step over
// a lane's fragments, ascending, kept both ways: from the start, those each
// step reaches; towards the end, those from which the rest reach every band
// held. Whether the lane explains its bands with a few of its fragments
// taken out is then asked over the steps between the first taken out and
// the last alone, not over all the fragments again.
class BandStates {
  public:
    BandStates(std::span<const int64_t> fragments, std::span<const int64_t> bands,
               const BandReading& reading);
    // Whether the fragments but those at `removed` (indices into the
    // fragments, ascending and distinct) explain the bands.
    bool ExplainWithout(std::span<const std::size_t> removed) const;
    // Per band, whether the fragments explain the bands with it left empty:
    // passed over between two fragments (or before the first or after the
    // last), some step reaches state b from the start and state b + 1
    // reaches the end.
    std::vector<char> MayBeSpared() const;

  private:
    // Where a fragment may go from state j: stay (band j - 1, or missing),
    // or move on (band j).
    struct Moves {
        std::size_t first = 0;  // the bands first .. end - 1 may hold it
        std::size_t end = 0;
        bool mayBeMissing = false;
        bool Stays(std::size_t state) const {
            return mayBeMissing || (state > first && state <= end);
        }
        bool MovesOn(std::size_t state) const { return state >= first && state < end; }
    };
    // The states from `low` to `high`, as bits from `start` on.
    struct Window {
        std::size_t low = 1;
        std::size_t high = 0;
        std::size_t start = 0;
    };
    bool Reached(const std::vector<Window>& windows, const std::vector<char>& bits,
                 std::size_t step, std::size_t state) const;
    // The states `move` leads to from those in `states` (dense, from `low`).
    static void Step(const Moves& move, std::vector<char>& states, std::size_t& low,
                     std::size_t& high, std::vector<char>& next);

    std::size_t count_;
    std::vector<Moves> moves_;
    std::vector<Window> forward_;  // before step i, reached from the start
    std::vector<char> forwardBits_;
    std::vector<Window> backward_;  // before step i, reaching the end
    std::vector<char> backwardBits_;
};

}  // namespace tessaly
