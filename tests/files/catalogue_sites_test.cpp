// SPDX-License-Identifier: GPL-3.0-or-later
// Every site of the REBASE catalogue searched on both strands, against the
// plain search of each strand.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "analysis/site_finder.h"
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

}  // namespace
}  // namespace tessaly
