// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "domain/digest_options.h"
#include "domain/enzyme_entry.h"
#include "domain/region.h"
#include "domain/sequence.h"

namespace tessaly {

// A whole fragment of an entry, from one occurrence of its site to the next.
// The closing fragment runs across the origin, so there `first` is greater
// than `last` (or equal, for a site that occurs once). On a linear molecule
// the end fragments are (1, P1) and (Pc, N), of sizes P1 - 1 and N + 1 - Pc.
struct WholeFragment {
    int32_t first = 0;
    int32_t last = 0;
    int64_t size = 0;

    friend bool operator==(const WholeFragment&, const WholeFragment&) = default;
};

// What holds the regions of a map for one checked entry: for each region,
// in order, the entry's passing fragment that holds it, or nothing.
struct EntryProvenance {
    std::size_t entryIndex = 0;  // into the conditions list
    std::vector<std::optional<WholeFragment>> holding;
};

// Explains the regions of a chain one at a time, in ascending order, holding
// only each checked entry's passing fragments; a map of millions of regions
// is thus explained as it is written. Throws, when made, what BuildRegions
// throws for a bad entry.
class ProvenanceWalk {
  public:
    // What holds one region for one checked entry.
    struct Holder {
        std::size_t entryIndex = 0;  // into the conditions list
        std::optional<WholeFragment> fragment;
    };

    ProvenanceWalk(const Sequence& sequence, const ConditionsList& conditions,
                   const DigestOptions& digest = {});
    ProvenanceWalk(ProvenanceWalk&&) noexcept;
    ProvenanceWalk& operator=(ProvenanceWalk&&) noexcept;
    ~ProvenanceWalk();

    // The holders of `region`, one per checked entry in list order. Each
    // region must lie at or after the one before, as in a chain.
    const std::vector<Holder>& Explain(const Region& region);

  private:
    struct Entry;
    std::vector<Entry> entries_;
    std::vector<Holder> holders_;
};

// Why each region of a map is there: for every checked entry, in list order,
// the first of its passing fragments (in the order the build meets them)
// that holds each region. `regions` must be a chain inside 1..N, as
// BuildRegions gives them; for its own result every region is held by a
// fragment of every checked entry. Throws what BuildRegions throws for a bad
// entry.
std::vector<EntryProvenance> ExplainRegions(const Sequence& sequence,
                                            const ConditionsList& conditions,
                                            const RegionList& regions,
                                            const DigestOptions& digest = {});

// The index of the first region of the chain that holds `position`.
std::optional<std::size_t> RegionHolding(const RegionList& regions, int32_t position);

}  // namespace tessaly
