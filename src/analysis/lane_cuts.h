// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/site_finder.h"

namespace tessaly {

// A lane's cuts as the search for a change reads them. On a circle the
// occurrences alone; index i runs on past the last, each turn adding n, so
// a run of fragments may cross the origin. On a linear molecule the ends
// are cuts too, at 1 and n + 1, that no change removes. Fragment i runs
// from cut i to cut i + 1.
class LaneCuts {
  public:
    LaneCuts(const PositionTable& occurrences, int64_t n, int64_t siteLength);

    bool Linear() const { return linear_; }
    int64_t Length() const { return n_; }
    int64_t SiteLength() const { return siteLength_; }
    // Distinct cuts: occurrences on a circle, with both ends on a line.
    int64_t Count() const { return static_cast<int64_t>(cuts_.size()); }
    // Fragments of the unchanged digest: a circle with no cut has none.
    int64_t FragmentCount() const { return linear_ ? Count() - 1 : Count(); }

    // Cut `index`, any index on a circle (its turn added), 0..Count()-1 on a
    // line.
    int64_t At(int64_t index) const;
    int64_t FragmentSize(int64_t index) const { return At(index + 1) - At(index); }
    // The fragment index `index` stands for among 0..FragmentCount()-1.
    int64_t Wrapped(int64_t index) const;

    // The last cut at or before `position`: on a line never before the left
    // end, on a circle possibly a turn back.
    int64_t LastAtMost(int64_t position) const;
    // The first cut after `position`.
    int64_t FirstAfter(int64_t position) const { return LastAtMost(position) + 1; }

  private:
    std::vector<int64_t> cuts_;
    int64_t n_;
    int64_t siteLength_;
    bool linear_;
};

}  // namespace tessaly
