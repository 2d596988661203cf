#include "analysis/site_finder.h"

#include "analysis/site_letters.h"

namespace tessaly {

void FindSites(std::string_view site, const Sequence& sequence, PositionTable& positions) {
    FindSitesUsing(FastestKernel(), site, sequence, positions);
}

void FindSitesUsing(SearchKernel kernel, std::string_view site, const Sequence& sequence,
                    PositionTable& positions) {
    auto& entries = positions.entries;
    entries.resize(1);
    entries[0] = 0;
    if (site.empty() || site.size() > sequence.size()) {
        return;
    }
    const SiteLetters letters(site);
    const auto anchors = kernel == SearchKernel::ShiftAnd ? std::nullopt : ChooseAnchors(site);
    if (anchors) {
        FindAllAnchored(kernel, letters, *anchors, sequence, entries);
    } else {
        FindAllShiftAnd(letters, sequence, entries);
    }
    const int64_t count = static_cast<int64_t>(entries.size()) - 1;
    entries[0] = count;
    if (count >= 1) {
        entries.push_back(entries[1] + static_cast<int64_t>(sequence.size()));
    }
}

}  // namespace tessaly
