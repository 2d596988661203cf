// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/change_locator.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "analysis/base_change_search.h"
#include "analysis/change_recorder.h"
#include "analysis/deletion_search.h"
#include "analysis/insertion_search.h"
#include "analysis/known_insert_search.h"
#include "analysis/locate_memory.h"
#include "analysis/run_fits.h"
#include "analysis/site_finder.h"

namespace tessaly {
namespace {

// What a read lane keeps per cut of its entry: the cut, the fragment after
// it, that fragment among the sorted ones, and the bands that may hold it.
uint64_t LaneBytes(int64_t cuts) {
    // Five 64-bit values per cut, so each cut counts as 40 bytes.
    constexpr uint64_t kPerCut = 5 * sizeof(int64_t);
    // One more than the cuts, as a linear molecule has one more fragment than cuts: 3 cuts count
    // as 4 * 40 = 160 bytes, and an entry that cuts nowhere still takes 40.
    return (static_cast<uint64_t>(cuts) + 1) * kPerCut;
}

}  // namespace

// Builds one LaneFit per lane, lets each search that is switched on test places against all the
// fits together, and has them write to one recorder. `fits`, `sites` and `unchanged` run parallel
// to `lanes`, so one index means the same lane in each of them and in the result.
LocatedChange LocateChange(const Sequence& sequence, const std::vector<ReadLane>& lanes,
                           const DigestOptions& digest, const BandReading& reading,
                           const ChangeSearch& search) {
    const int64_t n = SequenceLength(sequence);
    LocateMemory memory(search.memoryBudget);
    ChangeRecorder recorder(lanes.size(), memory);
    if (lanes.empty()) {
        // On an empty sequence this is the run 1..0, which the recorder drops, leaving no
        // candidate. Finish can take an empty list here because it reads one flag per lane and
        // there are none.
        recorder.AddPlaces(1, n);
        return recorder.Finish({});
    }
    std::vector<LaneFit> fits;
    std::vector<std::string> sites;
    std::vector<bool> unchanged;
    PositionTable occurrences;
    for (const ReadLane& lane : lanes) {
        // A few rare sites: the bitmaps would cost more than they save.
        FindSites(lane.site, sequence, nullptr, occurrences, digest);
        // Taken before the fit is built, so that a lane with too many cuts fails on the budget and
        // not halfway through allocating.
        memory.Take(LaneBytes(occurrences.Count()));
        fits.emplace_back(LaneCuts(occurrences, n, static_cast<int64_t>(lane.site.size())),
                          lane.bands, reading);
        sites.push_back(lane.site);
        unchanged.push_back(fits.back().UnchangedExplains());
    }
    // A known insert takes the place of the search for unknown ones, whatever `insertions` says.
    // The other two flags are still tested below, which is why InsertOf clears them.
    if (search.insert) {
        SearchKnownInsert(sequence, sites, digest, fits, *search.insert, recorder);
    } else if (search.insertions) {
        SearchInsertions(fits, search, recorder);
    }
    if (search.deletions) {
        SearchDeletions(sequence, sites, digest, fits, search, recorder, memory);
    }
    if (search.baseChanges) {
        SearchBaseChanges(sequence, sites, digest, fits, recorder, memory);
    }
    // Only after the last search: Finish empties the recorder's explanations into the result.
    LocatedChange located = recorder.Finish(unchanged);
    // The recorder knows nothing of fragments or bands, so they are copied here from the fits,
    // which end with this call.
    for (std::size_t lane = 0; lane < fits.size(); ++lane) {
        located.lanes[lane].predicted.assign(fits[lane].Predicted().begin(),
                                             fits[lane].Predicted().end());
        located.lanes[lane].bands.assign(fits[lane].Bands().begin(), fits[lane].Bands().end());
    }
    return located;
}

namespace {

bool SomePlaceFits(const Sequence& sequence, const std::vector<ReadLane>& lanes,
                   const DigestOptions& digest, const BandReading& reading,
                   const ChangeSearch& search) {
    // A full search with a memory budget of its own, of which only the presence of a candidate is
    // kept.
    return !LocateChange(sequence, lanes, digest, reading, search).candidates.empty();
}

}  // namespace

std::vector<bool> LanesExplainedAlone(const Sequence& sequence, const std::vector<ReadLane>& lanes,
                                      const DigestOptions& digest, const BandReading& reading,
                                      const ChangeSearch& search) {
    std::vector<bool> explained;
    explained.reserve(lanes.size());
    for (const ReadLane& lane : lanes) {
        explained.push_back(SomePlaceFits(sequence, {lane}, digest, reading, search));
    }
    return explained;
}

std::vector<std::size_t> DisagreeingLanes(const Sequence& sequence,
                                          const std::vector<ReadLane>& lanes,
                                          const DigestOptions& digest, const BandReading& reading,
                                          const ChangeSearch& search) {
    // Costs one search per lane before the comparison starts; a caller that already holds these
    // answers should pass them to the other overload.
    return DisagreeingLanes(sequence, lanes, digest, reading, search,
                            LanesExplainedAlone(sequence, lanes, digest, reading, search));
}

// `explainedAlone` needs an entry for each lane, in the order of `lanes`. The indices returned are
// ascending.
std::vector<std::size_t> DisagreeingLanes(const Sequence& sequence,
                                          const std::vector<ReadLane>& lanes,
                                          const DigestOptions& digest, const BandReading& reading,
                                          const ChangeSearch& search,
                                          const std::vector<bool>& explainedAlone) {
    std::vector<std::size_t> alone;
    for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
        if (!explainedAlone[lane]) {
            alone.push_back(lane);
        }
    }
    // A lane that nothing explains alone would spoil every group it is in, so comparing groups
    // would say nothing more.
    if (!alone.empty()) {
        return alone;
    }
    // The group grows by one lane at a time. If lanes 0 and 1 fit together but 0, 1 and 2 do not,
    // lane 2 is the one tested against 0 and 1 singly.
    std::vector<ReadLane> before;
    for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
        before.push_back(lanes[lane]);
        if (SomePlaceFits(sequence, before, digest, reading, search)) {
            continue;
        }
        std::vector<std::size_t> pairs;
        for (std::size_t earlier = 0; earlier < lane; ++earlier) {
            if (!SomePlaceFits(sequence, {lanes[earlier], lanes[lane]}, digest, reading, search)) {
                pairs.push_back(earlier);
            }
        }
        // Each pair fits somewhere, but no place suits them all: lanes 0, 1 and 2 are then all
        // returned.
        if (pairs.empty()) {
            for (std::size_t earlier = 0; earlier < lane; ++earlier) {
                pairs.push_back(earlier);
            }
        }
        pairs.push_back(lane);
        return pairs;
    }
    // The last group tried was the full list, so all the lanes fit together, or there were none.
    return {};
}

}  // namespace tessaly
