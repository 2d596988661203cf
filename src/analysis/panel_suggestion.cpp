// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/panel_suggestion.h"

#include <algorithm>
#include <optional>
#include <string>

#include "analysis/base_bitmaps.h"
#include "analysis/passing_fragments.h"
#include "analysis/region_builder.h"
#include "analysis/site_finder.h"
#include "domain/error.h"

namespace tessaly {

namespace {

constexpr int64_t kWholeMillipercent = 100'000;

// An entry that can take part: its window and the fragments that pass it.
struct Candidate {
    std::size_t catalogueIndex;
    EnzymeEntry entry;
    WholeFragment fragment;
    RegionList passing;
};

// The fragment of a linear molecule that holds first..last, if one does:
// the first that ends at or after `last` (the ends cut at 1 and N + 1, and
// a site at 1 adds no empty fragment), if it starts at or before `first`.
std::optional<WholeFragment> LinearFragmentHolding(const PositionTable& positions, int32_t n,
                                                   int32_t first, int32_t last) {
    const int64_t count = positions.Count();
    const auto begin = positions.entries.begin() + 1;
    const auto end = begin + count;
    auto endsAfter = std::lower_bound(begin, end, int64_t{last});
    int64_t from = endsAfter == begin ? 1 : *(endsAfter - 1);
    if (endsAfter != end && *endsAfter == from) {
        ++endsAfter;  // a site at 1: the first fragment starts there
    }
    const int64_t size = endsAfter == end ? int64_t{n} + 1 - from : *endsAfter - from;
    if (from > first) {
        return std::nullopt;
    }
    const int64_t to = endsAfter == end ? n : *endsAfter;
    return WholeFragment{static_cast<int32_t>(from), static_cast<int32_t>(to), size};
}

// The first fragment, in the order a build meets them (the closing
// fragment's front piece, the others ascending, its back piece), that holds
// first..last: the one ending at the first occurrence at or after `last`,
// if it starts at or before `first`.
std::optional<WholeFragment> FragmentHolding(const PositionTable& positions, int32_t n,
                                             int32_t first, int32_t last) {
    if (positions.linear) {
        return LinearFragmentHolding(positions, n, first, last);
    }
    const int64_t count = positions.Count();
    if (count == 0) {
        return std::nullopt;
    }
    const auto begin = positions.entries.begin() + 1;
    const auto end = begin + count;
    const auto endsAfter = std::lower_bound(begin, end, int64_t{last});
    const int64_t closingSize = positions[count + 1] - positions[count];
    const WholeFragment closing{static_cast<int32_t>(positions[count]),
                                static_cast<int32_t>(positions[1]), closingSize};
    if (endsAfter == begin) {
        return closing;  // inside (1, P1)
    }
    if (endsAfter == end) {
        return positions[count] <= first ? std::optional(closing) : std::nullopt;
    }
    const int64_t from = *(endsAfter - 1);
    const int64_t to = *endsAfter;
    if (from > first) {
        return std::nullopt;
    }
    return WholeFragment{static_cast<int32_t>(from), static_cast<int32_t>(to), to - from};
}

std::vector<Candidate> FindCandidates(const Sequence& sequence,
                                      const std::vector<EnzymeEntry>& catalogue,
                                      const SuggestionRequest& request) {
    const auto bitmaps = BitmapsForSearches(sequence, catalogue.size(), request.digest);
    const BaseBitmaps* planes = bitmaps ? &*bitmaps : nullptr;
    PositionTable positions;
    std::vector<Candidate> candidates;
    for (std::size_t index = 0; index < catalogue.size(); ++index) {
        const EnzymeEntry& source = catalogue[index];
        if (source.site.empty()) {
            continue;
        }
        FindSites(source.site, sequence, planes, positions, request.digest);
        const auto fragment =
            FragmentHolding(positions, SequenceLength(sequence), request.first, request.last);
        if (!fragment) {
            continue;
        }
        const SizeWindowText window = WindowAround(fragment->size, request.toleranceMillipercent);
        EnzymeEntry entry{source.name, source.site, std::to_string(window.min),
                          std::to_string(window.max), true};
        RegionList passing = CollectFragments(entry, sequence, positions, planes, request.digest);
        candidates.push_back({index, std::move(entry), *fragment, std::move(passing)});
    }
    return candidates;
}

}  // namespace

SizeWindowText WindowAround(int64_t size, int32_t toleranceMillipercent) {
    const int64_t below = size * (kWholeMillipercent - toleranceMillipercent);
    const int64_t above = size * (kWholeMillipercent + toleranceMillipercent);
    const int64_t floorBelow = below >= 0
                                   ? below / kWholeMillipercent
                                   : -((-below + kWholeMillipercent - 1) / kWholeMillipercent);
    const int64_t ceilAbove = (above + kWholeMillipercent - 1) / kWholeMillipercent;
    // Sizes are 32-bit; a window reaching past the largest one still lets
    // every fragment below it through.
    return {floorBelow - 1, std::min<int64_t>(ceilAbove + 1, INT32_MAX)};
}

int64_t CoveredPositions(const RegionList& regions) {
    int64_t covered = 0;
    int64_t lastCovered = 0;
    for (const Region& region : regions) {
        const int64_t from = std::max<int64_t>(region.First, lastCovered + 1);
        if (region.Last >= from) {
            covered += region.Last - from + 1;
            lastCovered = region.Last;
        }
    }
    return covered;
}

PanelSuggestion SuggestPanel(const Sequence& sequence, const std::vector<EnzymeEntry>& catalogue,
                             const SuggestionRequest& request) {
    const auto n = static_cast<int64_t>(sequence.size());
    if (request.first < 1 || request.first > request.last || request.last > n) {
        throw Error("The stretch " + std::to_string(request.first) + ".." +
                    std::to_string(request.last) + " does not lie inside the sequence of " +
                    std::to_string(n) + " bases");
    }
    std::vector<Candidate> candidates = FindCandidates(sequence, catalogue, request);
    std::vector<bool> chosen(candidates.size(), false);
    PanelSuggestion suggestion;
    suggestion.map = {{1, static_cast<int32_t>(n)}};
    int64_t covered = n;
    RegionList trial;
    RegionList best;
    RegionList scratch;
    // Repeated single positions add nothing to the measure, so the candidate
    // maps keep each stretch once and stay as small as the cuts.
    const MapOptions distinct{.distinct = true};
    while (suggestion.steps.size() < request.count) {
        std::optional<std::size_t> pick;
        int64_t pickCovered = covered;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (chosen[i]) {
                continue;
            }
            trial = suggestion.map;
            IntersectRegions(trial, candidates[i].passing, scratch, distinct);
            const int64_t trialCovered = CoveredPositions(trial);
            if (trialCovered < pickCovered) {
                pick = i;
                pickCovered = trialCovered;
                best.swap(trial);
            }
        }
        if (!pick) {
            break;
        }
        chosen[*pick] = true;
        suggestion.map.swap(best);
        covered = pickCovered;
        suggestion.steps.push_back(
            {candidates[*pick].entry, candidates[*pick].fragment, suggestion.map.size(), covered});
    }
    return suggestion;
}

}  // namespace tessaly
