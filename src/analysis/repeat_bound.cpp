// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/repeat_bound.h"

#include <algorithm>
#include <array>
#include <vector>

#include "analysis/capped_count.h"
#include "domain/error.h"

namespace tessaly {

namespace {

// Enough positions to find the few that decide an exploding map, few enough
// that following them costs next to nothing beside the site searches.
constexpr std::size_t kFollowedPositions = 512;

// The number of steps the proof is first tried on.
constexpr std::size_t kFirstTry = 32;

// How many entries cut at each position, up to 255: a byte a base.
class CutTally {
  public:
    explicit CutTally(int32_t length) : counts_(static_cast<std::size_t>(length) + 2, 0) {}

    void Add(const RegionList& fragments) {
        int32_t marked = 0;  // a shared end is one cut
        for (const Region& fragment : fragments) {
            Mark(fragment.First, marked);
            Mark(fragment.Last, marked);
        }
    }

    // Up to `most` positions cut by two entries or more, the most cut
    // first chosen, in ascending order.
    std::vector<int32_t> MostCut(std::size_t most) const {
        std::array<uint64_t, 256> histogram{};
        for (const uint8_t count : counts_) {
            ++histogram[count];
        }
        unsigned lowest = 255;
        uint64_t above = 0;
        while (lowest > 2 && above + histogram[lowest] < most) {
            above += histogram[lowest];
            --lowest;
        }
        uint64_t atLowest = most - std::min<uint64_t>(above, most);
        std::vector<int32_t> positions;
        for (std::size_t at = 0; at < counts_.size(); ++at) {
            if (counts_[at] > lowest || (counts_[at] == lowest && atLowest > 0)) {
                atLowest -= counts_[at] == lowest ? 1 : 0;
                positions.push_back(static_cast<int32_t>(at));
            }
        }
        return positions;
    }

  private:
    void Mark(int32_t position, int32_t& marked) {
        if (position != marked) {
            uint8_t& count = counts_[static_cast<std::size_t>(position)];
            count = count == 255 ? count : static_cast<uint8_t>(count + 1);
            marked = position;
        }
    }

    std::vector<uint8_t> counts_;
};

// The written lists' regions that hold a position p, counted by whether
// they also hold p - 1 and p + 1: a region is p alone once it holds
// neither, and it stays so, as later steps only narrow it.
struct FollowedPosition {
    static constexpr std::size_t kLeft = 2;
    static constexpr std::size_t kRight = 1;

    int32_t at = 0;
    std::array<uint64_t, 4> regions{};  // indexed by kLeft | kRight
    std::array<uint64_t, 4> before{};   // the same before the step

    static std::size_t Reach(const Region& region, int32_t at) {
        return (region.First < at ? kLeft : 0) | (region.Last > at ? kRight : 0);
    }
    uint64_t Alone() const { return regions[0]; }
};

// Follows the chosen positions step by step through the written build.
class FollowedPositions {
  public:
    FollowedPositions(const std::vector<int32_t>& positions, const RegionList& current,
                      uint64_t cap)
        : cap_(cap) {
        for (const int32_t at : positions) {
            followed_.push_back({.at = at, .regions = {}, .before = {}});
        }
        Meet(current,
             [](FollowedPosition& position, std::size_t reach) { ++position.regions[reach]; });
    }

    void Step(const RegionList& fragments) {
        for (FollowedPosition& position : followed_) {
            position.before = position.regions;
            position.regions = {};
        }
        Meet(fragments, [&](FollowedPosition& position, std::size_t reach) {
            for (std::size_t held = 0; held < position.before.size(); ++held) {
                uint64_t& into = position.regions[held & reach];
                into = CappedAdd(into, position.before[held], cap_);
            }
        });
    }

    // A lower bound of the written list's length: each followed position
    // alone is a region distinct from every other's.
    uint64_t RegionsAlone() const {
        uint64_t sum = 0;
        for (const FollowedPosition& position : followed_) {
            sum = CappedAdd(sum, position.Alone(), cap_);
        }
        return sum;
    }

  private:
    // Calls meet(position, reach) for each followed position and each
    // region of the chain that holds it. Both ascend, so each search starts
    // where the one before ended.
    template <typename Visit>
    void Meet(const RegionList& chain, Visit meet) {
        auto low = chain.begin();
        for (FollowedPosition& position : followed_) {
            low = std::partition_point(
                low, chain.end(), [&](const Region& region) { return region.Last < position.at; });
            for (auto i = low; i != chain.end() && i->First <= position.at; ++i) {
                meet(position, FollowedPosition::Reach(*i, position.at));
            }
        }
    }

    uint64_t cap_;
    std::vector<FollowedPosition> followed_;
};

// Follows the positions the tally finds most cut through the steps so far,
// and says whether one of them surely fails: a step fails when its lists
// leave the budget by the build's rule, and the followed positions alone
// give lower bounds of the lists.
bool SomeStepSurelyFails(const RegionList& current, const std::vector<RegionList>& steps,
                         const CutTally& tally, uint64_t within) {
    const std::vector<int32_t> positions = tally.MostCut(kFollowedPositions);
    if (positions.empty()) {
        return false;
    }
    const uint64_t cap = within + 1;
    FollowedPositions followed(positions, current, cap);
    uint64_t writtenBefore = current.size();
    for (const RegionList& fragments : steps) {
        followed.Step(fragments);
        const uint64_t written = followed.RegionsAlone();
        const uint64_t held = CappedAdd(writtenBefore, fragments.size(), cap);
        if (written > (within > held ? within - held : 0)) {
            return true;
        }
        writtenBefore = written;
    }
    return false;
}

}  // namespace

bool RepeatsSurelyOutgrow(const RegionList& current, const RegionList& fragments,
                          std::span<const EnzymeEntry> later,
                          const std::function<RegionList(const EnzymeEntry&)>& fragmentsOf,
                          int32_t length, uint64_t memoryBudget) {
    // The proof keeps the steps' fragments and a byte a base; it gives up
    // rather than take more than a quarter of the budget.
    const uint64_t room = memoryBudget / 4;
    if (uint64_t{static_cast<uint32_t>(length)} + 2 > room) {
        return false;
    }
    const uint64_t within = memoryBudget / sizeof(Region);
    CutTally tally(length);
    tally.Add(fragments);
    std::vector<RegionList> steps{fragments};
    uint64_t kept = fragments.size() * sizeof(Region);
    // Repeats that explode do so within the first steps, so the proof is
    // tried each time the steps grow by half and stops searching sites once
    // it holds.
    std::size_t nextTry = kFirstTry;
    for (const EnzymeEntry& entry : later) {
        if (!entry.checked) {
            continue;
        }
        RegionList next;
        try {
            next = fragmentsOf(entry);
        } catch (const Error&) {
            break;  // the exact count meets the error where the build would
        }
        kept += next.size() * sizeof(Region);
        if (kept > room) {
            break;
        }
        tally.Add(next);
        steps.push_back(std::move(next));
        if (steps.size() == nextTry) {
            if (SomeStepSurelyFails(current, steps, tally, within)) {
                return true;
            }
            nextTry += nextTry / 2;
        }
    }
    return SomeStepSurelyFails(current, steps, tally, within);
}

}  // namespace tessaly
