// SPDX-License-Identifier: GPL-3.0-or-later
// The next digest under an insert of unknown letters, on the sample
// plasmids' own letters: the chance that a stretch of real DNA holds no
// site of an entry, and a ranking that keeps away from the entries that
// would cut a transposon-sized insert.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/insert_site_odds.h"
#include "analysis/next_digest.h"
#include "analysis/site_finder.h"
#include "analysis/unknown_insert_ranking.h"
#include "files/enzyme_list_file.h"
#include "support/oracles.h"
#include "support/sample_records.h"

namespace tessaly {
namespace {

using testing::SampleRecord;

constexpr int64_t kInsert = 1'500;

std::vector<std::string> CommonSites(std::size_t length) {
    ConditionsList common;
    ReadEnzymeList(std::string(TESSALY_EXAMPLES_DIR) + "/PATTERNS/COMMON.TXT", common);
    std::vector<std::string> sites;
    for (const EnzymeEntry& entry : common.entries) {
        if (entry.site.size() == length &&
            std::find(sites.begin(), sites.end(), entry.site) == sites.end()) {
            sites.push_back(entry.site);
        }
    }
    return sites;
}

// The share of the stretches of `length` bases, every 100th base on, of
// every sample plasmid that hold no occurrence of the site.
double ShareHoldingNone(const std::vector<SampleRecord>& plasmids, const std::string& site,
                        int64_t length) {
    int stretches = 0;
    int none = 0;
    for (const SampleRecord& plasmid : plasmids) {
        const std::vector<int64_t> starts =
            testing::PlainDigestSites(site, plasmid.letters, {.bothStrands = true});
        const auto n = static_cast<int64_t>(plasmid.letters.size());
        for (int64_t from = 1; from + length - 1 <= n; from += 100) {
            ++stretches;
            none += std::none_of(starts.begin(), starts.end(), [&](int64_t start) {
                return start >= from && start + static_cast<int64_t>(site.size()) <= from + length;
            });
        }
    }
    return static_cast<double>(none) / stretches;
}

TEST(NextDigestSamplesTest, RealDnaHoldsSitesAsRandomLettersWould) {
    const std::vector<SampleRecord> plasmids = testing::SamplePlasmids(TESSALY_EXAMPLES_DIR);
    for (const std::string& site : CommonSites(4)) {
        EXPECT_LT(ChanceInsertHoldsNoSite(site, kInsert, true), 0.01) << site;
        EXPECT_LT(ShareHoldingNone(plasmids, site, kInsert), 0.1) << site;
    }
    double expected = 0.0;
    double seen = 0.0;
    const std::vector<std::string> six = CommonSites(6);
    for (const std::string& site : six) {
        expected += ChanceInsertHoldsNoSite(site, kInsert, true) / static_cast<double>(six.size());
        seen += ShareHoldingNone(plasmids, site, kInsert) / static_cast<double>(six.size());
    }
    EXPECT_NEAR(seen, expected, 0.15);
}

// The rank of an entry's site, past the end when it is not ranked.
std::size_t RankOf(const std::vector<NextDigest>& ranked, const std::vector<EnzymeEntry>& catalogue,
                   const std::string& site) {
    const auto found = std::find_if(ranked.begin(), ranked.end(), [&](const NextDigest& next) {
        return catalogue[next.entryIndex].site == site;
    });
    return static_cast<std::size_t>(found - ranked.begin());
}

TEST(NextDigestSamplesTest, AnEntryThatWouldCutTheInsertRanksBelowOneThatWouldNot) {
    const SampleRecord plasmid =
        testing::LoadSampleRecord(std::string(TESSALY_EXAMPLES_DIR) + "/SEQ", "PBAD30.SEQ");
    const auto n = static_cast<int32_t>(plasmid.letters.size());
    std::vector<EnzymeEntry> catalogue;
    for (const std::size_t length : {4, 6}) {
        for (const std::string& site : CommonSites(length)) {
            catalogue.push_back({site, site, "", "", false});
        }
    }
    const BandReading reading;
    const ChangeToNarrow unknown{.insertLength = kInsert};
    const auto cutsOf = [&](const std::string& site) {
        PositionTable occurrences;
        FindSites(site, plasmid.letters, nullptr, occurrences, plasmid.digest);
        return LaneCuts(occurrences, n, static_cast<int64_t>(site.size()));
    };
    int pairs = 0;
    constexpr int32_t kStretch = 1000;
    for (int32_t from = 1; from + kStretch <= n; from += kStretch / 4) {
        const RegionList candidates{{from, from + kStretch - 1}};
        const std::vector<NextDigest> ranked =
            RankNextDigests(plasmid.letters, catalogue, candidates, plasmid.digest, reading,
                            catalogue.size(), unknown);
        for (const std::string& four : CommonSites(4)) {
            for (const std::string& six : CommonSites(6)) {
                // Were the insert to cut nothing, the four-base cutter would
                // narrow as well as the six-base one, which does narrow.
                const int64_t fourLeft = WorstCandidatesLeft(cutsOf(four), candidates, reading);
                const int64_t sixLeft = WorstCandidatesLeft(cutsOf(six), candidates, reading);
                const int64_t sixToldLeft =
                    WorstLeftBesideUncutInsert(cutsOf(six), candidates, reading, kInsert);
                if (fourLeft <= sixLeft && sixToldLeft < kStretch) {
                    ++pairs;
                    EXPECT_LT(RankOf(ranked, catalogue, six), RankOf(ranked, catalogue, four))
                        << four << " above " << six << " from " << from;
                }
            }
        }
    }
    EXPECT_GT(pairs, 0);
}

}  // namespace
}  // namespace tessaly
