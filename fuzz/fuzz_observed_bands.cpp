// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the input as an observed-bands file against a fixed conditions list
// and, when it is read, locates the change it tells of on a fixed short
// molecule: whatever the bands (no size, huge ones, names of no entry), the
// reading refuses or the search answers, and a small enough gel gets the
// candidates of the plain model that tries every change.

#include <sstream>
#include <string>
#include <vector>

#include "analysis/change_locator.h"
#include "domain/error.h"
#include "domain/observed_bands.h"
#include "files/observed_bands_file.h"
#include "fuzz_input.h"
#include "support/change_oracle.h"

namespace tessaly {
namespace {

const Sequence kMolecule = "GATCCATTGACGGATCAAGCTTGACCTAGGATACGTTGCAGGATCCAATGCAT";

ConditionsList Conditions() {
    return {{{"Gat", "GATC", "0", "0", true},
             {"Ac", "AC", "0", "0", true},
             {"off", "G", "0", "0", false}},
            0};
}

void LocateFromBands(const std::string& bytes) {
    std::istringstream in(bytes);
    const ConditionsList conditions = Conditions();
    std::vector<ObservedLane> observed;
    try {
        observed = MatchObservedBands(ReadObservedBands(in), conditions, "fuzz.GEL");
    } catch (const Error&) {
        return;  // refused, as a file naming no entry or no size must be
    }
    std::vector<ReadLane> lanes;
    int64_t largest = 0;
    for (const ObservedLane& lane : observed) {
        lanes.push_back(
            {conditions.entries[lane.entryIndex].site, {lane.sizes.begin(), lane.sizes.end()}});
        for (const int32_t band : lane.sizes) {
            largest = std::max<int64_t>(largest, band < 0 ? -int64_t{band} : band);
        }
    }
    const BandReading reading{.toleranceMillipercent = 7'000, .smallest = 5};
    for (const DigestOptions& digest : testing::kEveryDigest) {
        const RegionList candidates =
            LocateChange(kMolecule, lanes, digest, reading, {}).candidates;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            const Region& run = candidates[i];
            if (run.First < 1 || run.Last > static_cast<int32_t>(kMolecule.size()) ||
                run.First > run.Last || (i > 0 && run.First <= candidates[i - 1].Last + 1)) {
                fuzzing::Fail("the candidates are no ascending runs apart: " +
                              fuzzing::Describe(candidates));
            }
        }
        if (largest <= 150 && lanes.size() <= 2) {
            const RegionList plain =
                testing::PlainCandidates(kMolecule, lanes, digest, reading, {});
            if (plain != candidates) {
                fuzzing::Fail("the search gave " + fuzzing::Describe(candidates) +
                              "; the plain model gives " + fuzzing::Describe(plain));
            }
        }
    }
}

}  // namespace
}  // namespace tessaly

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    tessaly::LocateFromBands(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
