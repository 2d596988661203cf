// SPDX-License-Identifier: GPL-3.0-or-later
// When no single change explains a gel, the change that explains the most
// lanes and the band each lane left out would need: on the sample plasmid
// with one band misread, one too many and one lost, and on mutants made
// from the samples' own letters, read with a gel's sizing error, where one
// band was misread by a fifth.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/change_locator.h"
#include "analysis/closest_change.h"
#include "files/enzyme_list_file.h"
#include "support/made_mutants.h"
#include "support/oracles.h"
#include "support/sample_records.h"

namespace tessaly {
namespace {

using testing::MadeMutant;
using testing::SampleRecord;

constexpr BandReading kGel = testing::kBenchGel;
const std::vector<std::string> kSites = {"TTTAAA", "CYCGRG", "AATATT"};  // DraI, AvaI, SspI

// A misread band: a fifth off its size.
int64_t Misread(int64_t band) {
    return band + band / 5;
}

bool HoldsNone(const std::string& letters, const std::vector<std::string>& sites) {
    return std::all_of(sites.begin(), sites.end(), [&](const std::string& site) {
        return testing::PlainDigestSites(site, letters, {.linear = true}).empty();
    });
}

// 1300 bases of pPCP1 that hold no site of the three put in after 3400 of
// pBAD30, as the sample gel's mutant was made; each lane the mutant's
// digest as it would show. The insert's letters are known: one of unknown
// letters may hold sites, and its pieces take almost any band.
struct MisreadFixture {
    SampleRecord plasmid = testing::LoadSampleRecord(TESSALY_EXAMPLES_DIR "/SEQ", "PBAD30.SEQ");
    SampleRecord donor = testing::LoadSampleRecord(TESSALY_EXAMPLES_DIR "/SEQ", "PPCP1.SEQ");
    MadeMutant made = Made();
    std::vector<ReadLane> lanes = Lanes();

    MadeMutant Made() const {
        std::size_t from = 0;
        while (!HoldsNone(donor.letters.substr(from, 1300), kSites)) {
            from += 50;
        }
        MadeMutant mutant{.change = {.kind = ChangeKind::Insertion, .place = 3400, .length = 1300},
                          .insert = donor.letters.substr(from, 1300)};
        mutant.letters = plasmid.letters;
        mutant.letters.insert(3400, mutant.insert);
        return mutant;
    }
    std::vector<ReadLane> Lanes() const {
        std::vector<ReadLane> read;
        for (const std::string& site : kSites) {
            std::vector<int64_t> bands = testing::MadeDigest(site, made, plasmid.digest);
            std::erase_if(bands, [](int64_t size) { return size < kGel.smallest; });
            std::sort(bands.begin(), bands.end());
            read.push_back({site, bands});
        }
        return read;
    }
    // The band of `lane` nearest `size`.
    std::size_t BandNear(std::size_t lane, int64_t size) const {
        const std::vector<int64_t>& bands = lanes[lane].bands;
        return static_cast<std::size_t>(std::distance(
            bands.begin(), std::min_element(bands.begin(), bands.end(), [&](int64_t a, int64_t b) {
                return std::abs(a - size) < std::abs(b - size);
            })));
    }
    ChangeSearch search = ChangeSearch::InsertOf(made.insert);

    bool SomePlaceFits(const std::vector<ReadLane>& read) const {
        return !LocateChange(plasmid.letters, read, plasmid.digest, kGel, search)
                    .candidates.empty();
    }
    std::optional<ClosestChange> Closest(const std::vector<ReadLane>& read) const {
        return FindClosestChange(plasmid.letters, read, plasmid.digest, kGel, search);
    }
};

TEST(ClosestChangeTest, TheOtherLanesNameTheBandThatWasMisread) {
    MisreadFixture f;
    ASSERT_TRUE(f.SomePlaceFits(f.lanes));
    struct Case {
        const char* what;
        std::size_t lane;
        int64_t trueSize;  // the fragment the misread band holds
        std::vector<std::size_t> explained;
    };
    // SspI's 1358 grew by the insert; AvaI's 1168 did not change.
    const std::vector<Case> cases = {{"SspI's grown band", 2, 1358 + 1300, {0, 1}},
                                     {"AvaI's unchanged band", 1, 1168, {0, 2}}};
    for (const Case& c : cases) {
        std::vector<ReadLane> read = f.lanes;
        const std::size_t band = f.BandNear(c.lane, c.trueSize);
        read[c.lane].bands[band] = Misread(read[c.lane].bands[band]);
        ASSERT_FALSE(f.SomePlaceFits(read)) << c.what;
        const auto closest = f.Closest(read);
        ASSERT_TRUE(closest) << c.what;
        EXPECT_EQ(closest->explained, c.explained) << c.what;
        EXPECT_TRUE(std::any_of(closest->located.candidates.begin(),
                                closest->located.candidates.end(),
                                [](const Region& r) { return r.First <= 3400 && 3400 <= r.Last; }))
            << c.what;
        ASSERT_EQ(closest->fixes.size(), 1U) << c.what;
        const BandFix& fix = closest->fixes.front();
        EXPECT_EQ(fix.lane, c.lane) << c.what;
        EXPECT_EQ(fix.kind, BandFixKind::Move) << c.what;
        EXPECT_EQ(fix.band, read[c.lane].bands[band]) << c.what;
        EXPECT_LE(fix.predicted.low, c.trueSize) << c.what;
        EXPECT_GE(fix.predicted.high, c.trueSize) << c.what;
    }
}

TEST(ClosestChangeTest, TheMostLanesAreKeptAndOnEqualCountsTheEarlierOnes) {
    MisreadFixture f;
    // Each lane's band nearest the fragment that grew, or that of 1168.
    const int64_t grown[] = {1148 + 1300, 1168, 1358 + 1300};
    struct Case {
        const char* what;
        std::vector<std::size_t> read;     // the lanes read, in order
        std::vector<std::size_t> misread;  // of those, the lanes misread
        std::vector<std::size_t> explained;
    };
    // A lane misread fits no insert of the known length alone, and is left
    // out whatever its place.
    const std::vector<Case> cases = {
        {"two lanes, the second misread", {0, 1}, {1}, {0}},
        {"two lanes, the first misread", {0, 1}, {0}, {1}},
        {"three lanes, two misread", {0, 1, 2}, {1, 2}, {0}},
        {"three lanes, the first and last misread", {0, 1, 2}, {0, 2}, {1}},
    };
    for (const Case& c : cases) {
        std::vector<ReadLane> read;
        for (const std::size_t lane : c.read) {
            read.push_back(f.lanes[lane]);
        }
        for (const std::size_t lane : c.misread) {
            int64_t& band = read[lane].bands[f.BandNear(c.read[lane], grown[c.read[lane]])];
            band = Misread(band);
        }
        ASSERT_FALSE(f.SomePlaceFits(read)) << c.what;
        const auto closest = f.Closest(read);
        ASSERT_TRUE(closest) << c.what;
        EXPECT_EQ(closest->explained, c.explained) << c.what;
        EXPECT_EQ(closest->fixes.size(), read.size() - c.explained.size()) << c.what;
    }
}

TEST(ClosestChangeTest, OfTwoLanesThatEachFitAloneTheEarlierIsKept) {
    MisreadFixture f;
    // DraI's fragment of 1911 shortened by 300 in one lane and by 600 in
    // the other: each is a deletion, but no one digest holds both (the
    // bands of the two lanes would add up to more than the plasmid).
    const ChangeSearch search{.insertions = false, .baseChanges = false};
    const std::vector<ReadLane> lanes = {{"TTTAAA", {1148, 1611, 1864}},
                                         {"TTTAAA", {1148, 1311, 1864}}};
    ASSERT_TRUE(
        LocateChange(f.plasmid.letters, lanes, f.plasmid.digest, kGel, search).candidates.empty());
    const auto closest =
        FindClosestChange(f.plasmid.letters, lanes, f.plasmid.digest, kGel, search);
    ASSERT_TRUE(closest);
    EXPECT_EQ(closest->explained, (std::vector<std::size_t>{0}));
    // The second lane's band would need to be where the first lane's
    // deletion puts it.
    ASSERT_EQ(closest->fixes.size(), 1U);
    const BandFix& fix = closest->fixes.front();
    EXPECT_EQ(fix.lane, 1U);
    EXPECT_EQ(fix.kind, BandFixKind::Move);
    EXPECT_EQ(fix.band, 1311);
    const SizeSpan holds = SizesBandHolds(1611, kGel);
    EXPECT_GE(fix.predicted.low, holds.low);
    EXPECT_LE(fix.predicted.high, holds.high);
}

TEST(ClosestChangeTest, ABandTooManyIsTakenAwayAndOneLostAdded) {
    MisreadFixture f;
    std::vector<ReadLane> extra = f.lanes;
    extra[2].bands.push_back(500);
    ASSERT_FALSE(f.SomePlaceFits(extra));
    const auto closest = f.Closest(extra);
    ASSERT_TRUE(closest);
    EXPECT_EQ(closest->explained, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(closest->fixes,
              (std::vector<BandFix>{{.lane = 2, .kind = BandFixKind::TakeAway, .band = 500}}));

    std::vector<ReadLane> lost = f.lanes;
    lost[2].bands.erase(lost[2].bands.begin() + static_cast<std::ptrdiff_t>(f.BandNear(2, 850)));
    ASSERT_FALSE(f.SomePlaceFits(lost));
    const auto added = f.Closest(lost);
    ASSERT_TRUE(added);
    EXPECT_EQ(
        added->fixes,
        (std::vector<BandFix>{{.lane = 2, .kind = BandFixKind::Add, .predicted = {850, 850}}}));
}

TEST(ClosestChangeTest, ALaneNoChangeExplainsAloneIsLeftOutAndNothingIsNamedWithoutOthers) {
    MisreadFixture f;
    // Ten bands of 100 fit no digest of DraI, whatever the change.
    std::vector<ReadLane> read = f.lanes;
    read[0].bands.assign(10, 100);
    const auto closest = f.Closest(read);
    ASSERT_TRUE(closest);
    EXPECT_EQ(closest->explained, (std::vector<std::size_t>{1, 2}));
    ASSERT_EQ(closest->fixes.size(), 1U);
    EXPECT_EQ(closest->fixes.front().kind, BandFixKind::NoneFound);
    EXPECT_FALSE(f.Closest({read[0]}));
    const NoFitFindings findings =
        FindWhyNothingFits(f.plasmid.letters, read, f.plasmid.digest, kGel, f.search);
    EXPECT_EQ(findings.disagreeing, (std::vector<std::size_t>{0}));
    EXPECT_TRUE(findings.closest);
}

// The lanes the closest change explains and the one a fix is for, the fix
// made: its band moved to the middle of the sizes named, taken away or
// added.
std::vector<ReadLane> Fixed(const std::vector<ReadLane>& lanes, const ClosestChange& closest,
                            const BandFix& fix) {
    std::vector<ReadLane> fixed;
    for (const std::size_t lane : closest.explained) {
        fixed.push_back(lanes[lane]);
    }
    fixed.push_back(lanes[fix.lane]);
    std::vector<int64_t>& bands = fixed.back().bands;
    if (fix.kind != BandFixKind::Add) {
        bands.erase(std::find(bands.begin(), bands.end(), fix.band));
    }
    if (fix.kind != BandFixKind::TakeAway) {
        bands.push_back(fix.predicted.low + (fix.predicted.high - fix.predicted.low) / 2);
    }
    return fixed;
}

// A mutant made from the samples' letters and the search that reads it:
// a stretch of another sample put in, its letters known; or a deletion
// whose junction may make a site, sought among deletions and base changes.
struct MadeKind {
    const char* name;
    MadeMutant (*make)(const SampleRecord& molecule, const SampleRecord& donor,
                       const std::string& firstSite, std::mt19937& random);
    ChangeSearch (*search)(const MadeMutant& made);
};

const MadeKind kMadeKinds[] = {
    {"known insert",
     [](const SampleRecord& molecule, const SampleRecord& donor, const std::string&,
        std::mt19937& random) {
         return testing::MadeInsertion(molecule.letters, donor.letters, random);
     },
     [](const MadeMutant& made) { return ChangeSearch::InsertOf(made.insert); }},
    {"deletion",
     [](const SampleRecord& molecule, const SampleRecord&, const std::string& firstSite,
        std::mt19937& random) {
         return testing::MadeDeletion(molecule.letters, firstSite, molecule.digest.linear, random);
     },
     [](const MadeMutant&) { return ChangeSearch{.insertions = false}; }},
};

TEST(ClosestChangeTest, OnMadeMutantsEveryFixNamedMakesTheLanesFit) {
    const std::vector<SampleRecord> plasmids = testing::SamplePlasmids(TESSALY_EXAMPLES_DIR);
    ConditionsList common;
    ReadEnzymeList(TESSALY_EXAMPLES_DIR "/PATTERNS/COMMON.TXT", common);
    std::mt19937 random(1250);
    for (const MadeKind& kind : kMadeKinds) {
        int misreadNamed = 0;
        int experiments = 0;
        for (std::size_t p = 0; p < plasmids.size(); ++p) {
            const SampleRecord& molecule = plasmids[p];
            const SampleRecord& donor = plasmids[(p + 1) % plasmids.size()];
            for (int trial = 0; trial < 5; ++trial) {
                std::vector<std::string> sites = testing::CuttingSites(
                    common.entries, molecule.letters, molecule.digest, random);
                sites.resize(std::min<std::size_t>(sites.size(), 3));
                const MadeMutant made = kind.make(molecule, donor, sites.front(), random);
                const ChangeSearch search = kind.search(made);
                std::vector<ReadLane> lanes;
                for (const std::string& site : sites) {
                    std::vector<int64_t> bands =
                        testing::MadeGel(site, made, molecule.digest, random);
                    if (!bands.empty()) {
                        lanes.push_back({site, std::move(bands)});
                    }
                }
                if (lanes.size() < 2) {
                    continue;
                }
                const std::size_t lane = random() % lanes.size();
                const std::size_t band = random() % lanes[lane].bands.size();
                lanes[lane].bands[band] = Misread(lanes[lane].bands[band]);
                if (!LocateChange(molecule.letters, lanes, molecule.digest, kGel, search)
                         .candidates.empty()) {
                    continue;  // the misread band still fits some change
                }
                ++experiments;
                std::ostringstream experiment;
                experiment << kind.name << ", " << molecule.name << " at " << made.change.place
                           << ", lane " << lane << " band " << lanes[lane].bands[band];
                const auto closest =
                    FindClosestChange(molecule.letters, lanes, molecule.digest, kGel, search);
                ASSERT_TRUE(closest) << experiment.str();
                // The lanes read right fit the true change together.
                EXPECT_EQ(closest->explained.size(), lanes.size() - 1) << experiment.str();
                for (const BandFix& fix : closest->fixes) {
                    if (fix.kind == BandFixKind::NoneFound) {
                        continue;
                    }
                    EXPECT_FALSE(LocateChange(molecule.letters, Fixed(lanes, *closest, fix),
                                              molecule.digest, kGel, search)
                                     .candidates.empty())
                        << experiment.str();
                    misreadNamed += fix.lane == lane && fix.band == lanes[lane].bands[band];
                }
            }
        }
        // Most misread bands are found; the others are a junction or an
        // insert's letters that make a site the digests do not foresee. The
        // share rests on the plasmids the build reads (about three in four
        // with every sample, three in five with the raw files alone): at
        // least half.
        EXPECT_GT(experiments, 0) << kind.name;
        EXPECT_GE(misreadNamed * 2, experiments)
            << kind.name << ": " << misreadNamed << " of " << experiments << " misread bands named";
    }
}

}  // namespace
}  // namespace tessaly
