// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/region_provenance.h"

#include <algorithm>

#include "analysis/region_builder.h"
#include "analysis/site_finder.h"

namespace tessaly {

namespace {

// A passing fragment as the build holds it (the closing one in two pieces),
// with the whole fragment it stands for.
struct Piece {
    Region stretch;
    WholeFragment whole;
};

// The pieces of one entry in the build's order: (1, P1) of a passing closing
// fragment first, then the other passing fragments, then (Pc, N). Only the
// closing fragment starts at Pc, so a last piece starting there marks it.
std::vector<Piece> PassingPieces(const EnzymeEntry& entry, const Sequence& sequence,
                                 PositionTable& positions) {
    const RegionList stretches = CollectFragments(entry, sequence, positions);
    const int64_t count = positions.Count();
    std::vector<Piece> pieces;
    pieces.reserve(stretches.size());
    for (const Region& stretch : stretches) {
        pieces.push_back(
            {stretch, {stretch.First, stretch.Last, int64_t{stretch.Last} - stretch.First}});
    }
    const bool closingPassed = !pieces.empty() && pieces.back().stretch.First == positions[count];
    if (closingPassed) {
        const WholeFragment closing{static_cast<int32_t>(positions[count]),
                                    static_cast<int32_t>(positions[1]),
                                    positions[count + 1] - positions[count]};
        pieces.front().whole = closing;
        pieces.back().whole = closing;
    }
    return pieces;
}

}  // namespace

std::vector<EntryProvenance> ExplainRegions(const Sequence& sequence,
                                            const ConditionsList& conditions,
                                            const RegionList& regions) {
    std::vector<EntryProvenance> provenance;
    PositionTable positions;
    for (std::size_t index = 0; index < conditions.entries.size(); ++index) {
        const EnzymeEntry& entry = conditions.entries[index];
        if (!entry.checked) {
            continue;
        }
        const std::vector<Piece> pieces = PassingPieces(entry, sequence, positions);
        EntryProvenance explained{index, {}};
        explained.holding.reserve(regions.size());
        // Both lists are chains: the first piece that ends at or after a
        // region's end is the only candidate to hold it, and it only moves on.
        std::size_t next = 0;
        for (const Region& region : regions) {
            while (next < pieces.size() && pieces[next].stretch.Last < region.Last) {
                ++next;
            }
            if (next < pieces.size() && pieces[next].stretch.First <= region.First) {
                explained.holding.push_back(pieces[next].whole);
            } else {
                explained.holding.push_back(std::nullopt);
            }
        }
        provenance.push_back(std::move(explained));
    }
    return provenance;
}

std::optional<std::size_t> RegionHolding(const RegionList& regions, int32_t position) {
    const auto first =
        std::lower_bound(regions.begin(), regions.end(), position,
                         [](const Region& region, int32_t p) { return region.Last < p; });
    if (first == regions.end() || first->First > position) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(first - regions.begin());
}

}  // namespace tessaly
