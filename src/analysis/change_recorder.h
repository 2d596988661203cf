// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "analysis/change_model.h"
#include "analysis/locate_memory.h"

namespace tessaly {

// Gathers what a search for a change finds: the places it allows, and per
// lane the explanations, the same explanation met again widening its
// lengths D.
class ChangeRecorder {
  public:
    // What it keeps is taken from `memory`.
    ChangeRecorder(std::size_t lanes, LocateMemory& memory);

    void AddPlaces(int64_t first, int64_t last);
    // Places where a known insert fits the way round named.
    void AddOrientedPlaces(int64_t first, int64_t last, InsertOrientation orientation);
    // `touched`: the predicted fragments' sizes the change replaced, none
    // when it cut a circle the entry never cut.
    void AddExplanation(std::size_t lane, const LaneExplanation& explanation,
                        const std::optional<SizeSpan>& touched);

    // The places as ascending runs; `unchanged` per lane.
    LocatedChange Finish(const std::vector<bool>& unchanged);

  private:
    // Explanations are told apart by all but their lengths D, in the order
    // of those fields; each keeps the lengths met, so that it is held once.
    struct ByWay {
        bool operator()(const LaneExplanation& a, const LaneExplanation& b) const;
    };
    struct Lane {
        std::map<LaneExplanation, SizeSpan, ByWay> explanations;
        std::optional<SizeSpan> touched;
    };
    LocateMemory& memory_;
    std::vector<SizeSpan> places_;
    struct Oriented {
        SizeSpan places;
        InsertOrientation orientation;
    };
    std::vector<Oriented> oriented_;
    std::vector<Lane> lanes_;
};

}  // namespace tessaly
