// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/suggestion_texts.h"

#include "texts/fragment_texts.h"

namespace tessaly {

// Formats the lines of a panel suggestion: one for a step that was taken, one for a stretch where
// no enzyme helped. Each is built from its arguments alone and ends in a line feed, so lines can
// be joined as they are.
std::string SuggestionStepLine(std::size_t number, const SuggestionStep& step) {
    return std::to_string(number) + ". " + step.entry.name + ": fragment " +
           FragmentSpan(step.fragment) + ", size " + std::to_string(step.fragment.size) +
           "; window " + step.entry.minSize + ".." + step.entry.maxSize +
           "; map: " + std::to_string(step.regionCount) +
           (step.regionCount == 1 ? " region, " : " regions, ") +
           std::to_string(step.coveredPositions) + " positions\n";
}

std::string NoSuggestionLine(int32_t first, int32_t last) {
    return "No enzyme of the catalogue makes the map of " + std::to_string(first) + ".." +
           std::to_string(last) + " smaller than the whole sequence\n";
}

}  // namespace tessaly
