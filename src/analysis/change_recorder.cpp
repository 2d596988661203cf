// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/change_recorder.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>
#include <tuple>
#include <utility>

namespace tessaly {

namespace {

// What one explanation kept takes: itself, its lengths and the tree's node.
uint64_t ExplanationBytes(const LaneExplanation& explanation) {
    constexpr uint64_t kNode = 64;
    // The vectors' elements lie outside the struct, so sizeof misses them: two changed fragments
    // and one formed add 24 bytes.
    const uint64_t sizes = explanation.changed.size() + explanation.formed.size();
    return sizeof(LaneExplanation) + sizeof(SizeSpan) + kNode + sizeof(int64_t) * sizes +
           sizeof(std::optional<int64_t>) * explanation.junctionBands.size();
}

}  // namespace

// Explanations that differ only in sizeLow and sizeHigh count as the same key, which is what lets
// AddExplanation merge them. A new field of LaneExplanation must be added here, or explanations
// differing in it alone are merged too. With `kind` first, a lane lists insertions, then
// deletions, then base changes.
bool ChangeRecorder::ByWay::operator()(const LaneExplanation& a, const LaneExplanation& b) const {
    return std::tie(a.kind, a.changed, a.formed, a.band, a.orientation, a.junctionBands,
                    a.insertTakesBands) < std::tie(b.kind, b.changed, b.formed, b.band,
                                                   b.orientation, b.junctionBands,
                                                   b.insertTakesBands);
}

// All lanes exist from the start, so AddExplanation can index them directly. The memory is held by
// reference and must outlive the recorder.
ChangeRecorder::ChangeRecorder(std::size_t lanes, LocateMemory& memory)
    : memory_(memory), lanes_(lanes) {}

void ChangeRecorder::AddPlaces(int64_t first, int64_t last) {
    if (first > last) {
        return;
    }
    // Searches sweep places in order: a run that goes on the last is one.
    if (!places_.empty() && places_.back().low <= first && first <= places_.back().high + 1) {
        // After 10..20, the run 21..25 gives 10..25, while 15..18 changes nothing, hence the max.
        // A run beginning before the last one is stored apart and left for Finish to join.
        places_.back().high = std::max(places_.back().high, last);
    } else {
        memory_.Take(sizeof(SizeSpan));
        places_.push_back({.low = first, .high = last});
    }
}

void ChangeRecorder::AddOrientedPlaces(int64_t first, int64_t last, InsertOrientation orientation) {
    if (first <= last) {
        // The run must go into the plain places too: Finish looks up the stretch around each
        // oriented run and relies on there being one.
        AddPlaces(first, last);
        memory_.Take(sizeof(Oriented));
        oriented_.push_back({.places = {.low = first, .high = last}, .orientation = orientation});
    }
}

void ChangeRecorder::AddExplanation(std::size_t lane, const LaneExplanation& explanation,
                                    const std::optional<SizeSpan>& touched) {
    Lane& found = lanes_[lane];
    const auto known = found.explanations.find(explanation);
    if (known == found.explanations.end()) {
        memory_.Take(ExplanationBytes(explanation));
        found.explanations.emplace(
            explanation, SizeSpan{.low = explanation.sizeLow, .high = explanation.sizeHigh});
    } else {
        // The span covers any gap: lengths 100..120 met first and 300..310 later are kept as
        // 100..310.
        known->second.low = std::min(known->second.low, explanation.sizeLow);
        known->second.high = std::max(known->second.high, explanation.sizeHigh);
    }
    if (!touched) {
        return;
    }
    // One span per lane, widened across all its explanations and not kept for each.
    if (found.touched) {
        found.touched->low = std::min(found.touched->low, touched->low);
        found.touched->high = std::max(found.touched->high, touched->high);
    } else {
        found.touched = touched;
    }
}

// Good for one call, since the explanations are moved out. `unchanged` needs a flag for each lane
// the recorder was made with.
LocatedChange ChangeRecorder::Finish(const std::vector<bool>& unchanged) {
    // Each search sweeps in its own order, so runs of different searches may interleave or
    // overlap; the joining below needs them by their start.
    std::sort(places_.begin(), places_.end(),
              [](const SizeSpan& a, const SizeSpan& b) { return a.low < b.low; });
    LocatedChange located;
    for (const SizeSpan& run : places_) {
        // Runs that overlap or touch become one: 5..9 and 10..12 give 5..12. The max keeps the end
        // of a run that holds the next one, as 5..30 does 10..12.
        if (!located.candidates.empty() && run.low <= located.candidates.back().Last + 1) {
            located.candidates.back().Last =
                std::max(located.candidates.back().Last, static_cast<int32_t>(run.high));
        } else {
            located.candidates.push_back(
                {static_cast<int32_t>(run.low), static_cast<int32_t>(run.high)});
        }
    }
    if (!oriented_.empty()) {
        located.orientations.resize(located.candidates.size());
        for (const Oriented& run : oriented_) {
            // The stretch holding the run: the last to begin by its start.
            const auto after = std::upper_bound(
                located.candidates.begin(), located.candidates.end(), run.places.low,
                [](int64_t place, const Region& stretch) { return place < stretch.First; });
            // With stretches 10..20 and 40..50, a run from 42 finds no later stretch, and one step
            // back gives index 1. The step never leaves the list, as some stretch begins at or
            // before each oriented run.
            Orientations& fits = located.orientations[static_cast<std::size_t>(
                std::distance(located.candidates.begin(), after) - 1)];
            (run.orientation == InsertOrientation::AsWritten ? fits.asWritten : fits.reversed) =
                true;
        }
    }
    for (std::size_t lane = 0; lane < lanes_.size(); ++lane) {
        LaneFinding finding;
        finding.unchangedExplains = unchanged[lane];
        // Each is moved out of the tree as it is listed, so that a genome's
        // many explanations are not held twice.
        auto& explanations = lanes_[lane].explanations;
        finding.explanations.reserve(explanations.size());
        while (!explanations.empty()) {
            // Keys inside a map are const; only an extracted node lets its key be moved from.
            auto node = explanations.extract(explanations.begin());
            finding.explanations.push_back(std::move(node.key()));
            // The key still carries the lengths it was first met with, so the united ones replace
            // them.
            finding.explanations.back().sizeLow = node.mapped().low;
            finding.explanations.back().sizeHigh = node.mapped().high;
        }
        finding.touched = lanes_[lane].touched;
        located.lanes.push_back(std::move(finding));
    }
    return located;
}

}  // namespace tessaly
