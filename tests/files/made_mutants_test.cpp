// SPDX-License-Identifier: GPL-3.0-or-later
// Locating a change in mutants made as a lab makes them, from the sample
// plasmids' own letters: a stretch of another sample put in either way
// round, or a deletion whose new junction makes a site of the first lane's
// entry; each lane's bands are the mutant's digest read off a gel with its
// sizing error, merged and lost bands. Whatever the inserted letters hold
// and whatever the junction makes, the true place must be among the
// candidates, and with a known insert the way round it went in must fit the
// stretch that holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/change_locator.h"
#include "files/enzyme_list_file.h"
#include "support/made_mutants.h"
#include "support/oracles.h"
#include "support/sample_records.h"

namespace tessaly {
namespace {

using testing::MadeMutant;
using testing::SampleRecord;

constexpr int kTrials = 3;  // for each kind of change and plasmid
constexpr std::size_t kLanes = 3;

struct Kind {
    const char* name;
    MadeMutant (*make)(const SampleRecord& molecule, const SampleRecord& donor,
                       const std::string& firstSite, std::mt19937& random);
    ChangeSearch (*search)(const MadeMutant& made);
};

MadeMutant Insertion(const SampleRecord& molecule, const SampleRecord& donor, const std::string&,
                     std::mt19937& random) {
    return testing::MadeInsertion(molecule.letters, donor.letters, random);
}

MadeMutant JunctionDeletion(const SampleRecord& molecule, const SampleRecord&,
                            const std::string& firstSite, std::mt19937& random) {
    return testing::MadeDeletion(molecule.letters, firstSite, molecule.digest.linear, random);
}

const Kind kKinds[] = {
    {"insert of unknown letters", Insertion, [](const MadeMutant&) { return ChangeSearch{}; }},
    {"known insert", Insertion,
     [](const MadeMutant& made) { return ChangeSearch::InsertOf(made.insert); }},
    {"deletion whose junction makes the first lane's site", JunctionDeletion,
     [](const MadeMutant&) { return ChangeSearch{}; }},
};

// What the answer misses of the made change, or nothing: the true place
// among the candidates and, with a known insert, the way round it went in
// among those that fit the stretch holding it.
std::string Shortfall(const LocatedChange& located, const MadeMutant& made,
                      const ChangeSearch& search) {
    const RegionList& candidates = located.candidates;
    const int64_t place = made.change.place;
    const auto holder = std::find_if(candidates.begin(), candidates.end(), [&](const Region& r) {
        return r.First <= place && place <= r.Last;
    });
    if (holder == candidates.end()) {
        return candidates.empty() ? "no candidate" : "the true place is not a candidate";
    }
    if (!search.insert) {
        return "";
    }
    if (located.orientations.size() != candidates.size()) {
        return "no orientations for the candidate stretches";
    }
    const Orientations& fits =
        located.orientations[static_cast<std::size_t>(std::distance(candidates.begin(), holder))];
    const bool fit =
        made.orientation == InsertOrientation::AsWritten ? fits.asWritten : fits.reversed;
    return fit ? "" : "the way round it went in does not fit where it lies";
}

std::string Experiment(const SampleRecord& molecule, const MadeMutant& made,
                       const std::vector<ReadLane>& lanes) {
    std::ostringstream text;
    text << molecule.name << " at " << made.change.place << ", " << made.change.length << " bases"
         << (made.change.kind == ChangeKind::Insertion
                 ? (made.orientation == InsertOrientation::AsWritten ? " as written" : " reversed")
                 : "")
         << "; lanes";
    for (const ReadLane& lane : lanes) {
        text << " " << lane.site << " (" << lane.bands.size() << " bands)";
    }
    return text.str();
}

TEST(MadeMutantsTest, TheTruePlaceOfAMutantMadeFromRealDnaIsACandidate) {
    const std::vector<SampleRecord> plasmids = testing::SamplePlasmids(TESSALY_EXAMPLES_DIR);
    ASSERT_GE(plasmids.size(), 3U);
    ConditionsList common;
    ReadEnzymeList(TESSALY_EXAMPLES_DIR "/PATTERNS/COMMON.TXT", common);
    std::mt19937 random(39296);
    for (const Kind& kind : kKinds) {
        std::vector<std::string> failures;
        for (std::size_t p = 0; p < plasmids.size(); ++p) {
            const SampleRecord& molecule = plasmids[p];
            for (int trial = 0; trial < kTrials; ++trial) {
                // Another sample gives the insert.
                const SampleRecord& donor =
                    plasmids[(p + 1 + random() % (plasmids.size() - 1)) % plasmids.size()];
                std::vector<std::string> sites = testing::CuttingSites(
                    common.entries, molecule.letters, molecule.digest, random);
                sites.resize(std::min(sites.size(), kLanes));
                const MadeMutant made = kind.make(molecule, donor, sites.front(), random);
                std::vector<ReadLane> lanes;
                for (const std::string& site : sites) {
                    std::vector<int64_t> bands =
                        testing::MadeGel(site, made, molecule.digest, random);
                    if (!bands.empty()) {
                        lanes.push_back({site, std::move(bands)});
                    }
                }
                const ChangeSearch search = kind.search(made);
                const std::string shortfall =
                    Shortfall(LocateChange(molecule.letters, lanes, molecule.digest, {}, search),
                              made, search);
                if (!shortfall.empty()) {
                    failures.push_back(Experiment(molecule, made, lanes) + ": " + shortfall);
                }
                if (made.change.kind == ChangeKind::Deletion) {
                    EXPECT_TRUE(made.junctionMakesSite) << Experiment(molecule, made, lanes);
                }
            }
        }
        std::ostringstream list;
        for (const std::string& failure : failures) {
            list << "\n  " << failure;
        }
        EXPECT_TRUE(failures.empty()) << kind.name << ": " << failures.size() << " of "
                                      << plasmids.size() * kTrials << " experiments" << list.str();
    }
}

}  // namespace
}  // namespace tessaly
