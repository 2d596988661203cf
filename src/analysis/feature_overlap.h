// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

#include "domain/region.h"
#include "domain/sequence_record.h"

namespace tessaly {

// The indices, in file order, of the features with a stretch that overlaps
// `region` (sharing a position counts).
std::vector<std::size_t> FeaturesOverlapping(const std::vector<Feature>& features,
                                             const Region& region);

// The same for the regions of a chain, one after another in ascending
// order, keeping only the stretches that may still overlap: a map of
// millions of regions on a genome of thousands of features is annotated in
// time near the size of the two.
class FeatureWalk {
  public:
    explicit FeatureWalk(const std::vector<Feature>& features);

    // Each region must start at or after the one before.
    const std::vector<std::size_t>& Overlapping(const Region& region);

  private:
    struct Span {
        Region stretch;
        std::size_t feature;
    };
    std::vector<Span> spans_;  // ascending by first position
    std::size_t next_ = 0;     // the first span not yet taken in
    std::vector<Span> open_;   // taken in, and not yet known to end before
    std::vector<std::size_t> found_;
};

}  // namespace tessaly
