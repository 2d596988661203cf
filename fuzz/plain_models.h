// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The plain models of tests/support that try every case, for the targets
// whose runs they would otherwise fill. They are compiled apart, with the
// sanitizers but without libFuzzer's coverage (see CMakeLists.txt): traced,
// their comparisons took a third of such a run, and their own branches
// counted as new coverage, so libFuzzer kept inputs that reached nothing new
// in the code under test.

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/band_matching.h"
#include "analysis/change_model.h"
#include "domain/digest_options.h"
#include "domain/enzyme_entry.h"
#include "domain/region.h"
#include "domain/sequence.h"

namespace tessaly::fuzzing {

// testing::PlainCandidates.
RegionList PlainChangeCandidates(const Sequence& sequence, const std::vector<ReadLane>& lanes,
                                 const DigestOptions& digest, const BandReading& reading,
                                 const ChangeSearch& search);

// testing::PlainLongestInsertion: the longest insertion PlainChangeCandidates
// tries when no length is sought.
int64_t PlainLongestInsertion(const std::vector<ReadLane>& lanes, const BandReading& reading);

// testing::PlainFindSites: the site compared letter by letter at every
// start of the circle.
std::vector<int64_t> PlainSiteStarts(const std::string& site, const Sequence& sequence);

// testing::PlainIntersect: every current region against every fragment.
RegionList PlainIntersection(const RegionList& current, const RegionList& fragments);

// testing::PlainBuildRegions on a circle, one strand.
RegionList PlainBuild(const Sequence& sequence, const ConditionsList& conditions);

// testing::Collapsed: each run of equal neighbours kept once.
RegionList PlainCollapsed(const RegionList& regions);

}  // namespace tessaly::fuzzing
