// SPDX-License-Identifier: GPL-3.0-or-later
// Every site of the REBASE catalogue searched on both strands, and the
// whole catalogue in one pass, against the plain search of each strand.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/site_finder.h"
#include "analysis/site_tables.h"
#include "files/enzyme_list_file.h"
#include "support/oracles.h"

namespace tessaly {
namespace {

std::vector<int64_t> DigestStarts(const std::string& site, const Sequence& sequence,
                                  const DigestOptions& digest, const BaseBitmaps* bitmaps) {
    PositionTable table;
    FindSites(site, sequence, bitmaps, table, digest);
    return {table.entries.begin() + 1, table.entries.begin() + 1 + table.Count()};
}

TEST(CatalogueSitesTest, EveryCatalogueSiteOnBothStrandsIsTheUnionOfItsTwoSearches) {
    ConditionsList catalogue;
    ReadEnzymeList(TESSALY_EXAMPLES_DIR "/PATTERNS/REBASE.TXT", catalogue);
    ASSERT_GT(catalogue.entries.size(), 1000u);
    std::mt19937 random(5);
    const Sequence sequence = testing::RandomBases(random, 20000);
    const auto bitmaps = BaseBitmaps::Build(sequence);
    ASSERT_TRUE(bitmaps.has_value());
    std::size_t notPalindromes = 0;
    for (const EnzymeEntry& entry : catalogue.entries) {
        const std::string& site = entry.site;
        notPalindromes += ReverseComplement(site) != site ? 1 : 0;
        for (const DigestOptions digest : {DigestOptions{.bothStrands = true},
                                           DigestOptions{.linear = true, .bothStrands = true}}) {
            const auto expected = testing::PlainDigestSites(site, sequence, digest);
            ASSERT_EQ(DigestStarts(site, sequence, digest, nullptr), expected) << site;
            ASSERT_EQ(DigestStarts(site, sequence, digest, &*bitmaps), expected) << site;
        }
    }
    EXPECT_GT(notPalindromes, catalogue.entries.size() / 4);
}

TEST(CatalogueSitesTest, TheWholeCatalogueInOnePassIsEverySitesPlainSearch) {
    ConditionsList catalogue;
    ReadEnzymeList(TESSALY_EXAMPLES_DIR "/PATTERNS/REBASE.TXT", catalogue);
    std::vector<std::string_view> sites;
    for (const EnzymeEntry& entry : catalogue.entries) {
        sites.push_back(entry.site);
    }
    std::mt19937 random(1065);
    const Sequence sequence = testing::RandomBases(random, 6000);
    // The pass whole and split between two threads, and in batches of a
    // few sites each.
    const SiteSearchPlan plans[] = {{.onePass = true, .threads = 2, .startsPerBatch = 1u << 20},
                                    {.onePass = true, .threads = 1, .startsPerBatch = 50}};
    for (const DigestOptions& digest : testing::kEveryDigest) {
        for (const SiteSearchPlan& plan : plans) {
            const std::vector<PositionTable> tables = FindSiteTables(sites, sequence, digest, plan);
            for (std::size_t s = 0; s < sites.size(); ++s) {
                const auto& entries = tables[s].entries;
                ASSERT_EQ(std::vector<int64_t>(entries.begin() + 1,
                                               entries.begin() + 1 + tables[s].Count()),
                          testing::PlainDigestSites(catalogue.entries[s].site, sequence, digest))
                    << sites[s] << ", both strands " << digest.bothStrands << ", linear "
                    << digest.linear << ", threads " << plan.threads;
            }
        }
    }
}

}  // namespace
}  // namespace tessaly
