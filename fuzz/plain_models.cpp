// SPDX-License-Identifier: GPL-3.0-or-later
#include "plain_models.h"

#include "support/change_oracle.h"
#include "support/oracles.h"

namespace tessaly::fuzzing {

// The functions here pass their arguments on unchanged to the plain models in the testing
// namespace and return what those give, so a fuzz target needs only plain_models.h. What a model
// accepts or expects is decided in the testing function, not here.
RegionList PlainChangeCandidates(const Sequence& sequence, const std::vector<ReadLane>& lanes,
                                 const DigestOptions& digest, const BandReading& reading,
                                 const ChangeSearch& search) {
    return testing::PlainCandidates(sequence, lanes, digest, reading, search);
}

int64_t PlainLongestInsertion(const std::vector<ReadLane>& lanes, const BandReading& reading) {
    return testing::PlainLongestInsertion(lanes, reading);
}

std::vector<int64_t> PlainSiteStarts(const std::string& site, const Sequence& sequence) {
    return testing::PlainFindSites(site, sequence);
}

RegionList PlainIntersection(const RegionList& current, const RegionList& fragments) {
    return testing::PlainIntersect(current, fragments);
}

RegionList PlainBuild(const Sequence& sequence, const ConditionsList& conditions) {
    return testing::PlainBuildRegions(sequence, conditions);
}

RegionList PlainCollapsed(const RegionList& regions) {
    return testing::Collapsed(regions);
}

}  // namespace tessaly::fuzzing
