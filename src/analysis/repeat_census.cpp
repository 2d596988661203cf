// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/repeat_census.h"

#include <algorithm>
#include <vector>

#include "analysis/capped_count.h"
#include "domain/error.h"

namespace tessaly {

namespace {

// A distinct region and how many copies of it the written list holds.
struct Copies {
    Region region;
    uint64_t count = 0;
};

class Census {
  public:
    Census(const RegionList& written, uint64_t memoryBudget)
        : budget_(memoryBudget), cap_(memoryBudget / sizeof(Region) + 1) {
        for (const Region& region : written) {
            Append(list_, region, 1);
        }
        writtenLength_ = written.size();
    }

    bool Empty() const { return list_.empty(); }

    // One written step: fails as the build would, then moves on.
    void Step(const RegionList& fragments) {
        std::vector<Copies>& next = next_;
        next.clear();
        uint64_t nextLength = 0;
        std::size_t low = 0;
        for (const Copies& q : list_) {
            while (low < fragments.size() && fragments[low].Last < q.region.First) {
                ++low;
            }
            for (std::size_t i = low; i < fragments.size() && fragments[i].First <= q.region.Last;
                 ++i) {
                const Region overlap{std::max(q.region.First, fragments[i].First),
                                     std::min(q.region.Last, fragments[i].Last)};
                Append(next, overlap, q.count);
                nextLength = CappedAdd(nextLength, q.count, cap_);
            }
        }
        // In regions: what the budget leaves beside the two lists the step reads.
        const uint64_t held = CappedAdd(writtenLength_, fragments.size(), cap_);
        const uint64_t within = budget_ / sizeof(Region);
        const uint64_t most = within > held ? within - held : 0;
        if (nextLength > most) {
            throw Error("Out of memory");
        }
        list_.swap(next);
        writtenLength_ = nextLength;
    }

  private:
    void Append(std::vector<Copies>& list, const Region& region, uint64_t count) const {
        if (!list.empty() && list.back().region == region) {
            list.back().count = CappedAdd(list.back().count, count, cap_);
        } else {
            list.push_back({region, count});
        }
    }

    uint64_t budget_;
    uint64_t cap_;
    std::vector<Copies> list_;
    std::vector<Copies> next_;  // the step's new list, kept to spare an allocation a step
    uint64_t writtenLength_ = 0;
};

}  // namespace

void CheckWrittenStepsFit(const RegionList& current, const RegionList& fragments,
                          std::span<const EnzymeEntry> later,
                          const std::function<RegionList(const EnzymeEntry&)>& fragmentsOf,
                          uint64_t memoryBudget) {
    Census census(current, memoryBudget);
    census.Step(fragments);
    for (const EnzymeEntry& entry : later) {
        if (census.Empty()) {
            return;  // the build reads the later entries' windows itself
        }
        if (entry.checked) {
            census.Step(fragmentsOf(entry));
        }
    }
}

}  // namespace tessaly
