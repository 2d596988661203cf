// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/closest_change.h"

#include <algorithm>

#include "analysis/band_fix.h"
#include "analysis/change_locator.h"

namespace tessaly {
namespace {

using LaneSet = std::vector<std::size_t>;

// The lanes read, asked whether some change explains a set of them.
class LaneSets {
  public:
    // Only references are kept, so all five arguments must outlive this object.
    LaneSets(const Sequence& sequence, const std::vector<ReadLane>& lanes,
             const DigestOptions& digest, const BandReading& reading, const ChangeSearch& search)
        : sequence_(sequence), lanes_(lanes), digest_(digest), reading_(reading), search_(search) {}

    // Copies the lanes in the set's order: an index into the result is a place in the set, not a
    // lane number.
    std::vector<ReadLane> Of(const LaneSet& set) const {
        std::vector<ReadLane> picked;
        for (const std::size_t lane : set) {
            picked.push_back(lanes_[lane]);
        }
        return picked;
    }
    // Nothing is remembered between calls, so asking about the same set twice searches twice.
    LocatedChange Locate(const LaneSet& set) const {
        return LocateChange(sequence_, Of(set), digest_, reading_, search_);
    }
    bool Fit(const LaneSet& set) const { return !Locate(set).candidates.empty(); }

  private:
    const Sequence& sequence_;
    const std::vector<ReadLane>& lanes_;
    const DigestOptions& digest_;
    const BandReading& reading_;
    const ChangeSearch& search_;
};

// `first` and `second` are places in the set, not lane numbers. Passing the same place twice drops
// just one lane: {0, 2, 5} without 1 and 1 is {0, 5}.
LaneSet Without(const LaneSet& set, std::size_t first, std::size_t second) {
    LaneSet rest;
    for (std::size_t i = 0; i < set.size(); ++i) {
        if (i != first && i != second) {
            rest.push_back(set[i]);
        }
    }
    return rest;
}

// The latest lane left out first: the set keeps the earlier lanes.
std::optional<LaneSet> LeavingOutOne(const LaneSets& sets, const LaneSet& able) {
    for (std::size_t i = able.size(); i-- > 0;) {
        LaneSet rest = Without(able, i, i);
        if (sets.Fit(rest)) {
            return rest;
        }
    }
    return std::nullopt;
}

// The earlier lane of the pair moves slowest, from the end backwards. With four lanes the pairs
// are left out in the order 2 and 3, 1 and 3, 1 and 2, 0 and 3, 0 and 2, 0 and 1, so the first fit
// keeps the earliest lanes.
std::optional<LaneSet> LeavingOutTwo(const LaneSets& sets, const LaneSet& able) {
    for (std::size_t i = able.size(); i-- > 0;) {
        for (std::size_t j = able.size(); j-- > i + 1;) {
            LaneSet rest = Without(able, i, j);
            if (sets.Fit(rest)) {
                return rest;
            }
        }
    }
    return std::nullopt;
}

// One search per lane and no going back: a lane kept early may shut out several later ones, so the
// result need not be the largest set that fits.
LaneSet TakenInOrder(const LaneSets& sets, const LaneSet& able) {
    LaneSet kept;
    for (const std::size_t lane : able) {
        kept.push_back(lane);
        if (!sets.Fit(kept)) {
            kept.pop_back();
        }
    }
    return kept;
}

// The stages run from the largest set down, so the first fit among the first three leaves out as
// few lanes as possible. The cost grows with the square of the lane count: five lanes may take 1 +
// 5 + 10 + 5 = 21 searches before the set is settled.
LaneSet MostExplained(const LaneSets& sets, const LaneSet& able) {
    if (sets.Fit(able)) {
        return able;
    }
    if (auto rest = LeavingOutOne(sets, able)) {
        return *rest;
    }
    if (auto rest = LeavingOutTwo(sets, able)) {
        return *rest;
    }
    return TakenInOrder(sets, able);
}

}  // namespace

std::optional<ClosestChange> FindClosestChange(const Sequence& sequence,
                                               const std::vector<ReadLane>& lanes,
                                               const DigestOptions& digest,
                                               const BandReading& reading,
                                               const ChangeSearch& search) {
    return FindClosestChange(sequence, lanes, digest, reading, search,
                             LanesExplainedAlone(sequence, lanes, digest, reading, search));
}

// `explainedAlone` is read by lane number and needs an entry for every lane.
std::optional<ClosestChange> FindClosestChange(const Sequence& sequence,
                                               const std::vector<ReadLane>& lanes,
                                               const DigestOptions& digest,
                                               const BandReading& reading,
                                               const ChangeSearch& search,
                                               const std::vector<bool>& explainedAlone) {
    const LaneSets sets(sequence, lanes, digest, reading, search);
    LaneSet able;
    // Lanes that nothing explains alone stay out of the set search, which keeps the number of sets
    // down; they still get a fix below.
    for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
        if (explainedAlone[lane]) {
            able.push_back(lane);
        }
    }
    if (able.empty()) {
        return std::nullopt;
    }
    ClosestChange closest{.explained = MostExplained(sets, able)};
    // The set search hands back only the lanes it chose, so the change itself is located once more
    // here.
    closest.located = sets.Locate(closest.explained);
    const std::vector<ReadLane> explained = sets.Of(closest.explained);
    // Walks all lanes, not just the able ones, so the fixes come out ascending and include lanes
    // no change explains alone.
    for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
        if (std::find(closest.explained.begin(), closest.explained.end(), lane) ==
            closest.explained.end()) {
            BandFix fix = FindBandFix(sequence, explained, closest.located, lanes[lane], digest,
                                      reading, search);
            // The call above is given the lane's contents but not its number, so the number is
            // filled in here.
            fix.lane = lane;
            closest.fixes.push_back(fix);
        }
    }
    return closest;
}

NoFitFindings FindWhyNothingFits(const Sequence& sequence, const std::vector<ReadLane>& lanes,
                                 const DigestOptions& digest, const BandReading& reading,
                                 const ChangeSearch& search) {
    // Asked once and handed to both calls below; the shorter FindClosestChange would repeat these
    // searches.
    const std::vector<bool> alone = LanesExplainedAlone(sequence, lanes, digest, reading, search);
    return {DisagreeingLanes(sequence, lanes, digest, reading, search, alone),
            FindClosestChange(sequence, lanes, digest, reading, search, alone)};
}

}  // namespace tessaly
