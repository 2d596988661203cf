// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/locate_memory.h"
#include "domain/digest_options.h"
#include "domain/sequence.h"

namespace tessaly {

// Where joining two stretches of a molecule makes occurrences of a site: a
// deletion of the bases x .. y - 1 joins base x - 1 to base y, and an
// occurrence the join makes holds k bases before it (1 <= k < m) and the
// rest after it. It cuts at x - k, the mutant's cuts being the occurrences'
// starts.
class SiteJunctions {
  public:
    // The tables of where parts of the site begin are taken from `memory`,
    // when given, as they are built.
    SiteJunctions(const std::string& site, const Sequence& sequence, const DigestOptions& digest,
                  LocateMemory* memory = nullptr);

    int64_t SiteLength() const { return m_; }
    // Whether two occurrences can overlap, so that one join makes several.
    bool SelfOverlapping() const { return selfOverlapping_; }

    // The splits k whose first part ends the bases before x: each pattern's
    // k, as pattern * m + k, ascending.
    void LeftSplits(int64_t x, std::vector<int64_t>& splits) const;
    // The splits k of the joins of base x - 1 to base y that make an
    // occurrence, distinct and descending (their cuts x - k ascending), for
    // a mutant of `mutantLength` bases. y may run past n on a circle.
    void JoinSplits(int64_t x, int64_t y, int64_t mutantLength, std::vector<int64_t>& splits) const;
    // The first y in from..to (from >= 1, any turn on a circle) whose
    // bases from y on end `split` (pattern * m + k), or to + 1.
    int64_t NextRightPart(int64_t split, int64_t from, int64_t to);

  private:
    bool LeftMatches(std::size_t pattern, int64_t k, int64_t x) const;
    bool RightMatches(std::size_t pattern, int64_t k, int64_t y) const;
    char LetterAt(int64_t position) const;
    const std::vector<uint64_t>& RightBits(int64_t split);

    const Sequence& sequence_;
    LocateMemory* memory_;
    int64_t n_;
    int64_t m_;
    bool linear_;
    bool selfOverlapping_ = false;
    std::vector<std::string> patterns_;
    // Per split, built when first asked: bit y - 1 set where the bases from
    // y on match the split's second part.
    std::vector<std::vector<uint64_t>> rightBits_;
};

}  // namespace tessaly
