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
// On a linear molecule the last fragment, from the last site (or 1, with no
// site) to N, holds one base more than its ends' difference.
std::vector<Piece> PassingPieces(const EnzymeEntry& entry, const Sequence& sequence,
                                 PositionTable& positions, const DigestOptions& digest) {
    const RegionList stretches = CollectFragments(entry, sequence, positions, nullptr, digest);
    const int64_t count = positions.Count();
    std::vector<Piece> pieces;
    pieces.reserve(stretches.size());
    for (const Region& stretch : stretches) {
        pieces.push_back(
            {stretch, {stretch.First, stretch.Last, int64_t{stretch.Last} - stretch.First}});
    }
    if (positions.linear) {
        const int64_t lastStart = count == 0 ? 1 : positions[count];
        if (!pieces.empty() && pieces.back().stretch.First == lastStart &&
            pieces.back().stretch.Last == SequenceLength(sequence)) {
            ++pieces.back().whole.size;
        }
        return pieces;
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

// One checked entry's pieces, and the first of them that may still hold the
// next region. Both lists are chains: the first piece that ends at or after
// a region's end is the only candidate to hold it, and it only moves on.
struct ProvenanceWalk::Entry {
    std::size_t index = 0;
    std::vector<Piece> pieces;
    std::size_t next = 0;

    std::optional<WholeFragment> Holding(const Region& region) {
        while (next < pieces.size() && pieces[next].stretch.Last < region.Last) {
            ++next;
        }
        if (next < pieces.size() && pieces[next].stretch.First <= region.First) {
            return pieces[next].whole;
        }
        return std::nullopt;
    }
};

ProvenanceWalk::ProvenanceWalk(const Sequence& sequence, const ConditionsList& conditions,
                               const DigestOptions& digest) {
    PositionTable positions;
    for (std::size_t index = 0; index < conditions.entries.size(); ++index) {
        const EnzymeEntry& entry = conditions.entries[index];
        if (entry.checked) {
            entries_.push_back({index, PassingPieces(entry, sequence, positions, digest), 0});
            holders_.push_back({index, std::nullopt});
        }
    }
}

ProvenanceWalk::ProvenanceWalk(ProvenanceWalk&&) noexcept = default;
ProvenanceWalk& ProvenanceWalk::operator=(ProvenanceWalk&&) noexcept = default;
ProvenanceWalk::~ProvenanceWalk() = default;

const std::vector<ProvenanceWalk::Holder>& ProvenanceWalk::Explain(const Region& region) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        holders_[i].fragment = entries_[i].Holding(region);
    }
    return holders_;
}

std::vector<EntryProvenance> ExplainRegions(const Sequence& sequence,
                                            const ConditionsList& conditions,
                                            const RegionList& regions,
                                            const DigestOptions& digest) {
    ProvenanceWalk walk(sequence, conditions, digest);
    std::vector<EntryProvenance> provenance;
    for (std::size_t index = 0; index < conditions.entries.size(); ++index) {
        if (conditions.entries[index].checked) {
            provenance.push_back({index, {}});
            provenance.back().holding.reserve(regions.size());
        }
    }
    for (const Region& region : regions) {
        const auto& holders = walk.Explain(region);
        for (std::size_t i = 0; i < holders.size(); ++i) {
            provenance[i].holding.push_back(holders[i].fragment);
        }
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
