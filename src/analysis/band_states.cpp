// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/band_states.h"

#include <algorithm>

namespace tessaly {

// Fragments and bands must be ascending. The forward pass keeps a window of states before each
// fragment and one after the last; the backward pass does the same from the end. For bands {500,
// 900} and fragments {480, 520, 900} at 7 % the forward windows hold {0}, {1}, {1}, {2}, and state
// 2, both bands held, means explained.
BandStates::BandStates(std::span<const int64_t> fragments, std::span<const int64_t> bands,
                       const BandReading& reading)
    : count_(bands.size()) {
    moves_.reserve(fragments.size());
    for (const int64_t fragment : fragments) {
        // Rounding down loses nothing, as sizes are whole: fragment 1050 at 7 000 gives 73 for
        // 73.5, and no band lies between.
        const int64_t off = fragment * reading.toleranceMillipercent / 100'000;
        moves_.push_back(
            {.first = static_cast<std::size_t>(
                 std::lower_bound(bands.begin(), bands.end(), fragment - off) - bands.begin()),
             .end = static_cast<std::size_t>(
                 std::upper_bound(bands.begin(), bands.end(), fragment + off) - bands.begin()),
             .mayBeMissing = fragment < reading.smallest});
    }
    std::vector<char> states{1};
    std::vector<char> next;
    std::size_t low = 0;
    std::size_t high = 0;
    // One round more than there are fragments, to record the states after the last. Once no way is
    // left the windows are empty but still recorded, which keeps the indices in step.
    for (std::size_t step = 0; step <= moves_.size(); ++step) {
        forward_.push_back({.low = low, .high = high, .start = forwardBits_.size()});
        forwardBits_.insert(forwardBits_.end(), states.begin(), states.end());
        if (step < moves_.size()) {
            Step(moves_[step], states, low, high, next);
        }
    }
    // Towards the end: a state before step i reaches the end when one of
    // the states its fragment leads to does.
    backward_.resize(moves_.size() + 1);
    // One entry beyond state `count_`, since `ends[state + 1]` is read for that state too; it
    // stays 0.
    std::vector<char> ends(count_ + 2, 0);
    ends[count_] = 1;
    std::size_t endLow = count_;
    std::size_t endHigh = count_;
    for (std::size_t step = moves_.size() + 1; step-- > 0;) {
        // Bits are appended from the last step to the first, so `start` is the only way to find a
        // step's bits.
        backward_[step] = {.low = endLow, .high = endHigh, .start = backwardBits_.size()};
        for (std::size_t state = endLow; state <= endHigh; ++state) {
            backwardBits_.push_back(ends[state]);
        }
        if (step == 0) {
            break;
        }
        const Moves& move = moves_[step - 1];
        std::vector<char> before(count_ + 2, 0);
        std::size_t beforeLow = count_ + 1;
        std::size_t beforeHigh = 0;
        // A fragment keeps the state or raises it by one, so the states before it begin one below
        // `endLow`; at 0 the subtraction would wrap round.
        for (std::size_t state = endLow > 0 ? endLow - 1 : 0; state <= endHigh; ++state) {
            if ((move.Stays(state) && ends[state] != 0) ||
                (move.MovesOn(state) && ends[state + 1] != 0)) {
                before[state] = 1;
                beforeLow = std::min(beforeLow, state);
                beforeHigh = std::max(beforeHigh, state);
            }
        }
        if (beforeLow > beforeHigh) {
            beforeLow = 1;  // none: an empty window
            beforeHigh = 0;
        }
        ends.swap(before);
        endLow = beforeLow;
        endHigh = beforeHigh;
    }
}

// Replaces `states`, `low` and `high` with those after the fragment. `next` is only scratch space,
// passed in so that its storage can be used again.
void BandStates::Step(const Moves& move, std::vector<char>& states, std::size_t& low,
                      std::size_t& high, std::vector<char>& next) {
    std::size_t nextLow = SIZE_MAX;
    std::size_t nextHigh = 0;
    // One entry more than the window, for the highest state moving on.
    next.assign(high >= low ? high - low + 2 : 1, 0);
    for (std::size_t state = low; state <= high && high >= low; ++state) {
        if (states[state - low] == 0) {
            continue;
        }
        if (move.Stays(state)) {
            next[state - low] = 1;
            nextLow = std::min(nextLow, state);
            nextHigh = std::max(nextHigh, state);
        }
        if (move.MovesOn(state)) {
            next[state + 1 - low] = 1;
            nextLow = std::min(nextLow, state + 1);
            nextHigh = std::max(nextHigh, state + 1);
        }
    }
    if (nextLow > nextHigh) {
        states.clear();
        low = 1;
        high = 0;
        return;
    }
    // Trimmed to the states reached, so that entry 0 is again state `low`.
    states.assign(next.begin() + static_cast<std::ptrdiff_t>(nextLow - low),
                  next.begin() + static_cast<std::ptrdiff_t>(nextHigh - low) + 1);
    low = nextLow;
    high = nextHigh;
}

bool BandStates::Reached(const std::vector<Window>& windows, const std::vector<char>& bits,
                         std::size_t step, std::size_t state) const {
    const Window& window = windows[step];
    // The range is checked first, as states outside the window have no bits; the empty window, 1
    // to 0, lets none through.
    return state >= window.low && state <= window.high &&
           bits[window.start + state - window.low] != 0;
}

// Joins the two passes round the gap. For `removed` {2, 5} it starts from the forward window
// before step 2, replays steps 3 and 4, and looks for a state that the backward window before step
// 6 shares.
bool BandStates::ExplainWithout(std::span<const std::size_t> removed) const {
    if (removed.empty()) {
        return Reached(forward_, forwardBits_, moves_.size(), count_);
    }
    const Window& from = forward_[removed.front()];
    if (from.low > from.high) {
        return false;
    }
    std::vector<char> states(
        forwardBits_.begin() + static_cast<std::ptrdiff_t>(from.start),
        forwardBits_.begin() + static_cast<std::ptrdiff_t>(from.start + from.high - from.low) + 1);
    std::size_t low = from.low;
    std::size_t high = from.high;
    std::vector<char> next;
    std::size_t taken = 1;
    for (std::size_t step = removed.front() + 1; step < removed.back() && low <= high; ++step) {
        // Relies on `removed` being ascending and distinct: a repeated index would never match a
        // later step, and those after it would not be skipped.
        if (taken < removed.size() && removed[taken] == step) {
            ++taken;
            continue;
        }
        Step(moves_[step], states, low, high, next);
    }
    const std::size_t after = removed.back() + 1;
    for (std::size_t state = low; state <= high && low <= high; ++state) {
        if (states[state - low] != 0 && Reached(backward_, backwardBits_, after, state)) {
            return true;
        }
    }
    return false;
}

std::vector<char> BandStates::MayBeSpared() const {
    std::vector<char> spared(count_, 0);
    for (std::size_t step = 0; step <= moves_.size(); ++step) {
        const Window& window = forward_[step];
        // Leaving band `state` empty is a step up with no fragment. For bands {500, 700, 900} and
        // fragments {500, 900}, state 1 is reached after the first fragment and state 2 leads to
        // the end, so 700 may be spared. State `count_` has no band above it.
        for (std::size_t state = window.low; state <= window.high && state < count_; ++state) {
            if (Reached(forward_, forwardBits_, step, state) &&
                Reached(backward_, backwardBits_, step, state + 1)) {
                spared[state] = 1;
            }
        }
    }
    return spared;
}

}  // namespace tessaly
