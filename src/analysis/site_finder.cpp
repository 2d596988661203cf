// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/site_finder.h"

#include "analysis/site_letters.h"

namespace tessaly {

namespace {

// Empties the table; false when the site cannot occur at all.
bool StartTable(std::string_view site, const Sequence& sequence, PositionTable& positions) {
    positions.entries.resize(1);
    positions.entries[0] = 0;
    return !site.empty() && site.size() <= sequence.size();
}

// Counts the starts appended after entry 0 and adds the closing entry.
void CloseTable(const Sequence& sequence, PositionTable& positions) {
    auto& entries = positions.entries;
    const int64_t count = static_cast<int64_t>(entries.size()) - 1;
    entries[0] = count;
    if (count >= 1) {
        entries.push_back(entries[1] + static_cast<int64_t>(sequence.size()));
    }
}

}  // namespace

void FindSites(std::string_view site, const Sequence& sequence, PositionTable& positions) {
    FindSitesUsing(FastestKernel(), site, sequence, positions);
}

void FindSites(std::string_view site, const Sequence& sequence, const BaseBitmaps* bitmaps,
               PositionTable& positions) {
    if (bitmaps != nullptr && bitmaps->Serves(site)) {
        FindSitesUsing(BestVectorLevel(), site, *bitmaps, sequence, positions);
    } else {
        FindSites(site, sequence, positions);
    }
}

void FindSitesUsing(VectorLevel level, std::string_view site, const BaseBitmaps& bitmaps,
                    const Sequence& sequence, PositionTable& positions) {
    if (StartTable(site, sequence, positions)) {
        bitmaps.FindAll(level, site, positions.entries);
    }
    CloseTable(sequence, positions);
}

void FindSitesUsing(SearchKernel kernel, std::string_view site, const Sequence& sequence,
                    PositionTable& positions) {
    if (!StartTable(site, sequence, positions)) {
        return;
    }
    auto& entries = positions.entries;
    const SiteLetters letters(site);
    const auto anchors = kernel == SearchKernel::ShiftAnd ? std::nullopt : ChooseAnchors(site);
    if (anchors) {
        FindAllAnchored(kernel, letters, *anchors, sequence, entries);
    } else {
        FindAllShiftAnd(letters, sequence, entries);
    }
    CloseTable(sequence, positions);
}

}  // namespace tessaly
