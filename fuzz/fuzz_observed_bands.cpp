// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the input as an observed-bands file against a fixed conditions list
// and, when it is read, locates the change it tells of on a fixed molecule
// in all four digests: whatever the bands (no size, huge ones, names of no
// entry), the reading refuses or the search answers with ascending runs
// apart inside the molecule. A gel of small bands is located on a molecule
// short enough for the plain model that tries every change, and must get
// exactly its candidates.

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/change_locator.h"
#include "domain/error.h"
#include "domain/observed_bands.h"
#include "files/observed_bands_file.h"
#include "fuzz_input.h"
#include "plain_models.h"
#include "support/oracles.h"

namespace tessaly {
namespace {

// GATC cut at position 1 (where a linear molecule's end cuts anyway) and
// twice more, into two fragments of one size and a longer one; AC three
// times, and on both strands once more, into a fragment too short for the
// gel; long enough for the site search's widest vector kernel.
constexpr std::string_view kMolecule = "GATCCATTGACGGATCAAGCTTGACCTAGGATACGTTGCAGGATCCAATGCAT";

// In 14 bases, for the plain model, whose work grows with the square of the
// length: GATC at 1 and 7, AC twice, and on both strands once more by the
// GT before the second, again into a fragment too short for the gel.
constexpr std::string_view kShortMolecule = "GATCACGATCGTAC";

// The plain model tries at every place every insertion up to a little over
// the largest band, every deletion and three base changes, each in every
// lane: with bands up to 24 bp, still longer than the short molecule, and
// two lanes at most it takes up to about 20 ms an input, where the longer
// molecule with bands up to 150 bp took half a second.
constexpr int64_t kLargestPlainBand = 24;
// An insert of unknown letters it also cuts at every first and last cut
// inside it, each band taken or left by the insert's own fragments: its
// work grows with the cube of the longest insertion it tries and doubles
// with each band. Four bands a lane keep an input within a fifth of a
// second with the sanitizers, the insertions of every length up to 12
// bases, or of one length, half the largest band, beyond: every length up
// to 76 bases took nearly a minute.
constexpr std::size_t kMostPlainBands = 4;
constexpr int64_t kLongestPlainInsertion = 12;
constexpr std::size_t kMostPlainLanes = 2;

ConditionsList Conditions() {
    return {{{"Gat", "GATC", "0", "0", true},
             {"Ac", "AC", "0", "0", true},
             {"off", "G", "0", "0", false}},
            0};
}

// Each lane's site and bands; false when the file is refused.
bool ReadLanes(const std::string& bytes, std::vector<ReadLane>& lanes) {
    std::istringstream in(bytes);
    const ConditionsList conditions = Conditions();
    std::vector<ObservedLane> observed;
    try {
        observed = MatchObservedBands(ReadObservedBands(in), conditions, "fuzz.GEL");
    } catch (const Error&) {
        return false;  // refused, as a file naming no entry or no size must be
    }
    for (const ObservedLane& lane : observed) {
        lanes.push_back(
            {conditions.entries[lane.entryIndex].site, {lane.sizes.begin(), lane.sizes.end()}});
    }
    return true;
}

int64_t LargestBand(const std::vector<ReadLane>& lanes) {
    int64_t largest = 0;
    for (const ReadLane& lane : lanes) {
        for (const int64_t band : lane.bands) {
            largest = std::max(largest, band < 0 ? -band : band);
        }
    }
    return largest;
}

std::size_t MostBands(const std::vector<ReadLane>& lanes) {
    std::size_t most = 0;
    for (const ReadLane& lane : lanes) {
        most = std::max(most, lane.bands.size());
    }
    return most;
}

void CheckRuns(const RegionList& candidates, const Sequence& molecule) {
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const Region& run = candidates[i];
        if (run.First < 1 || run.Last > SequenceLength(molecule) || run.First > run.Last ||
            (i > 0 && run.First <= candidates[i - 1].Last + 1)) {
            fuzzing::Fail("the candidates are no ascending runs apart: " +
                          fuzzing::Describe(candidates));
        }
    }
}

void LocateFromBands(const std::string& bytes) {
    std::vector<ReadLane> lanes;
    if (!ReadLanes(bytes, lanes)) {
        return;
    }
    const BandReading reading{.toleranceMillipercent = 7'000, .smallest = 5};
    const bool plain = LargestBand(lanes) <= kLargestPlainBand && lanes.size() <= kMostPlainLanes &&
                       MostBands(lanes) <= kMostPlainBands;
    const Sequence molecule(plain ? kShortMolecule : kMolecule);
    ChangeSearch search;
    if (plain && fuzzing::PlainLongestInsertion(lanes, reading) > kLongestPlainInsertion) {
        search.size = 1 + LargestBand(lanes) / 2;
    }
    for (const DigestOptions& digest : testing::kEveryDigest) {
        const RegionList candidates =
            LocateChange(molecule, lanes, digest, reading, search).candidates;
        CheckRuns(candidates, molecule);
        if (plain) {
            const RegionList expected =
                fuzzing::PlainChangeCandidates(molecule, lanes, digest, reading, search);
            if (expected != candidates) {
                fuzzing::Fail("the search gave " + fuzzing::Describe(candidates) +
                              "; the plain model gives " + fuzzing::Describe(expected));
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
