// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/change_locator.h"

#include <cstddef>
#include <string>

#include "analysis/base_change_search.h"
#include "analysis/change_recorder.h"
#include "analysis/indel_search.h"
#include "analysis/passing_fragments.h"
#include "analysis/run_fits.h"
#include "analysis/site_finder.h"

namespace tessaly {

LocatedChange LocateChange(const Sequence& sequence, const std::vector<ReadLane>& lanes,
                           const DigestOptions& digest, const BandReading& reading,
                           const ChangeSearch& search) {
    const int64_t n = SequenceLength(sequence);
    ChangeRecorder recorder(lanes.size());
    if (lanes.empty()) {
        recorder.AddPlaces(1, n);
        return recorder.Finish({});
    }
    std::vector<LaneFit> fits;
    std::vector<std::string> sites;
    std::vector<bool> unchanged;
    PositionTable occurrences;
    const auto bitmaps = BitmapsForSearches(sequence, lanes.size(), digest);
    for (const ReadLane& lane : lanes) {
        FindSites(lane.site, sequence, bitmaps ? &*bitmaps : nullptr, occurrences, digest);
        fits.emplace_back(LaneCuts(occurrences, n, static_cast<int64_t>(lane.site.size())),
                          lane.bands, reading);
        sites.push_back(lane.site);
        unchanged.push_back(fits.back().UnchangedExplains());
    }
    if (search.insertions) {
        SearchInsertions(fits, search, recorder);
    }
    if (search.deletions) {
        SearchDeletions(fits, search, recorder);
    }
    if (search.baseChanges) {
        SearchBaseChanges(sequence, sites, digest, fits, recorder);
    }
    return recorder.Finish(unchanged);
}

}  // namespace tessaly
