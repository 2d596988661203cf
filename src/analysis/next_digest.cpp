// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/next_digest.h"

#include <algorithm>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "analysis/candidate_holders.h"
#include "analysis/known_insert_ranking.h"
#include "analysis/passing_fragments.h"
#include "analysis/site_tables.h"
#include "analysis/unknown_insert_ranking.h"

namespace tessaly {
namespace {

// Starts from an inverted span, so the first holder sets both ends and later ones only widen it.
SizeSpan HolderSizes(const LaneCuts& cuts, const RegionList& candidates) {
    SizeSpan sizes{.low = INT64_MAX, .high = 0};
    for (const CandidateHolder& holder : CandidateHolders(cuts, candidates)) {
        sizes.low = std::min(sizes.low, holder.size);
        sizes.high = std::max(sizes.high, holder.size);
    }
    // With no holder, high is still 0 and low still INT64_MAX, so the default span is returned in
    // place of the inverted one.
    return sizes.high == 0 ? SizeSpan{} : sizes;
}

// The lengths D every lane allows, at most: D is the same in all of them.
SizeSpan InsertLengths(const LocatedChange& located) {
    // Within a lane the insertion explanations are alternatives, so their spans are joined into
    // one hull; between lanes the hulls are intersected. A lane that allows 100..200 or 500..600
    // counts as 100..600, and a second allowing 150..300 narrows the result to 150..300.
    SizeSpan lengths{.low = 1, .high = kAnyLonger};
    for (const LaneFinding& lane : located.lanes) {
        SizeSpan lanes{.low = kAnyLonger, .high = 0};
        for (const LaneExplanation& explanation : lane.explanations) {
            if (explanation.kind == ChangeKind::Insertion) {
                lanes.low = std::min(lanes.low, explanation.sizeLow);
                lanes.high = std::max(lanes.high, explanation.sizeHigh);
            }
        }
        // A lane with no insertion explanation still has high at 0 and is passed over;
        // intersecting it would leave no length at all.
        if (lanes.high > 0) {
            lengths.low = std::max(lengths.low, lanes.low);
            lengths.high = std::min(lengths.high, lanes.high);
        }
    }
    // Lanes that disagree can leave low above high, so callers must not take the span to be
    // ordered.
    return lengths;
}

// What one entry's lane leaves of the candidates, as the change sought
// makes it read.
class LaneLeft {
  public:
    // Keeps references only, so the arguments must outlive this object. RankNextDigests shares one
    // instance between its threads, which only call the const Of.
    LaneLeft(const Sequence& sequence, const RegionList& candidates, const DigestOptions& digest,
             const BandReading& reading, const ChangeToNarrow& change)
        : sequence_(sequence),
          candidates_(candidates),
          digest_(digest),
          reading_(reading),
          change_(change) {}

    int64_t Of(const std::string& site, const PositionTable& occurrences,
               const LaneCuts& cuts) const {
        const ChangeSearch& search = change_.search;
        // The known insert is tested first, so it decides the reading even when `insertions` is
        // set as well.
        if (search.insert) {
            return KnownInsertWorstLeft(
                {sequence_, occurrences, cuts, site, *search.insert, digest_}, candidates_,
                change_.orientations, reading_);
        }
        if (search.insertions) {
            // A size given with the search wins over the length inferred from the lanes.
            const int64_t length = search.size.value_or(change_.insertLength);
            return ExpectedLeftBesideUnknownInsert(cuts, candidates_, reading_, site, length,
                                                   digest_.bothStrands);
        }
        return WorstCandidatesLeft(cuts, candidates_, reading_);
    }

  private:
    const Sequence& sequence_;
    const RegionList& candidates_;
    const DigestOptions& digest_;
    const BandReading& reading_;
    const ChangeToNarrow& change_;
};

}  // namespace

ChangeToNarrow NarrowingOf(const ChangeSearch& search, const std::vector<ReadLane>& lanes,
                           const LocatedChange& located) {
    std::vector<std::string> sites;
    sites.reserve(lanes.size());
    for (const ReadLane& lane : lanes) {
        sites.push_back(lane.site);
    }
    const SizeSpan lengths = InsertLengths(located);
    // std::clamp needs its lower bound no higher than its upper, hence the inner max for lanes
    // that disagree. Lengths 200..900 give 900, 1000..3000 give the usual 1500, and a crossed
    // 2000..1800 gives 2000.
    return {
        .search = search,
        .orientations = located.orientations,
        .insertLength = std::clamp(kUsualInsert, lengths.low, std::max(lengths.low, lengths.high)),
        .sitesRead = std::move(sites)};
}

int64_t WorstCandidatesLeft(const LaneCuts& cuts, const RegionList& candidates,
                            const BandReading& reading) {
    if (cuts.FragmentCount() == 0) {
        return TotalLength(candidates);  // an uncut circle tells nothing apart
    }
    // Sorting by size turns the holders a band could be confused with into one contiguous range,
    // which two binary searches find.
    std::vector<CandidateHolder> holders = CandidateHolders(cuts, candidates);
    std::sort(holders.begin(), holders.end(),
              [](const CandidateHolder& a, const CandidateHolder& b) { return a.size < b.size; });
    std::vector<int64_t> sizes;
    // One element longer than `sizes`: holders with 3, 5 and 2 candidates give 0, 3, 8, 10, so the
    // last two together hold 10 - 3 = 7.
    std::vector<int64_t> before{0};  // candidate places held below each holder
    for (const CandidateHolder& holder : holders) {
        sizes.push_back(holder.size);
        before.push_back(before.back() + holder.candidates);
    }
    int64_t worst = 0;
    // Each holder in turn is taken as the one that changed. With sizes 900, 1000 and 3000 holding
    // 40, 60 and 500 candidates, a blur of 880..1120 around 1000 leaves 40 + 60 = 100, while 3000,
    // confused with nothing else, leaves 500, the worst.
    for (const CandidateHolder& holder : holders) {
        // Sizes a band of one may blur into the other.
        const SizeSpan blurred = BlurredSizes(holder.size, reading);
        // A holder below the smallest band cannot be told from any shorter one, so its range
        // reaches down to 1.
        const int64_t low = holder.size < reading.smallest ? 1 : blurred.low;
        const auto first = std::lower_bound(sizes.begin(), sizes.end(), low) - sizes.begin();
        const auto end = std::upper_bound(sizes.begin(), sizes.end(), blurred.high) - sizes.begin();
        worst = std::max(
            worst, before[static_cast<std::size_t>(end)] - before[static_cast<std::size_t>(first)]);
    }
    return worst;
}

std::vector<NextDigest> RankNextDigests(const Sequence& sequence,
                                        const std::vector<EnzymeEntry>& catalogue,
                                        const RegionList& candidates, const DigestOptions& digest,
                                        const BandReading& reading, std::size_t count,
                                        const ChangeToNarrow& change) {
    const int64_t n = SequenceLength(sequence);
    const int64_t total = TotalLength(candidates);
    // Isoschizomers digest alike: the first stands for all, and none of
    // those already read.
    std::set<std::string_view> searched(change.sitesRead.begin(), change.sitesRead.end());
    // `sites` and `entryOf` run in parallel: the search numbers sites by their place here, and
    // `entryOf` leads back to the catalogue. The views point into the catalogue's own strings, so
    // it must stay unchanged meanwhile.
    std::vector<std::string_view> sites;
    std::vector<std::size_t> entryOf;
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const std::string& site = catalogue[i].site;
        if (!site.empty() && searched.insert(site).second) {
            sites.push_back(site);
            entryOf.push_back(i);
        }
    }
    const LaneLeft laneLeft(sequence, candidates, digest, reading, change);
    // Each thread ranks the sites it is handed; together, in catalogue
    // order, they are what one thread would have ranked.
    const SiteSearchPlan plan = PlanSiteSearch(sites, sequence, digest);
    // Each thread appends to its own list, so the callback needs no lock; the max keeps at least
    // one list.
    std::vector<std::vector<NextDigest>> rankedBy(std::max(plan.threads, 1u));
    ForEachSiteTable(sites, sequence, digest, plan,
                     [&](unsigned thread, std::size_t s, const PositionTable& occurrences) {
                         const LaneCuts cuts(occurrences, n, static_cast<int64_t>(sites[s].size()));
                         const int64_t left =
                             laneLeft.Of(catalogue[entryOf[s]].site, occurrences, cuts);
                         // The test is strict, so an entry that leaves the whole candidate length
                         // is dropped before its holder sizes are worked out.
                         if (left < total) {
                             rankedBy[thread].push_back({.entryIndex = entryOf[s],
                                                         .left = left,
                                                         .holders = HolderSizes(cuts, candidates)});
                         }
                         return true;
                     });
    std::vector<NextDigest> ranked;
    for (auto& some : rankedBy) {
        ranked.insert(ranked.end(), some.begin(), some.end());
    }
    // Which thread took which site must not show in the result, so catalogue order is restored
    // first, and the stable sort then keeps it among equals. Entries 7, 2 and 5 leaving 300, 300
    // and 100 come out as 5, 2, 7.
    std::sort(ranked.begin(), ranked.end(),
              [](const NextDigest& a, const NextDigest& b) { return a.entryIndex < b.entryIndex; });
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const NextDigest& a, const NextDigest& b) { return a.left < b.left; });
    // Cutting comes after the sorting, so the entries dropped are those that leave the most.
    if (ranked.size() > count) {
        ranked.resize(count);
    }
    return ranked;
}

}  // namespace tessaly
