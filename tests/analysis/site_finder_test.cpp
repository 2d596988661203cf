// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/site_finder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "analysis/iupac.h"
#include "analysis/site_letters.h"
#include "support/oracles.h"

namespace tessaly {
namespace {

// A fresh table for every call, so entries left by one kernel cannot hide a fault in the next.
std::vector<int64_t> TableOf(SearchKernel kernel, const std::string& site,
                             const Sequence& sequence) {
    PositionTable table;
    FindSitesUsing(kernel, site, sequence, table);
    return table.entries;
}

std::string NameOf(SearchKernel kernel) {
    switch (kernel) {
        case SearchKernel::ShiftAnd:
            return "shift-and";
        case SearchKernel::Portable:
            return "portable";
        case SearchKernel::Sse2:
            return "sse2";
        case SearchKernel::Avx2:
            return "avx2";
    }
    // Reached by a value outside the listed kernels. With no default in the switch, compilers can
    // warn when a newly added kernel has no case here.
    return "?";
}

TEST(FindSitesTest, FillsCountPositionsAndClosingEntry) {
    struct Case {
        std::string sequence;
        std::string site;
        std::vector<int64_t> table;  // count, positions, closing entry
    };
    // A table with matches ends in the first start plus the sequence length, the point where the
    // circle comes round to that start. GAAT on ATCGGA starts at 5, takes G and A, then wraps to A
    // and T, so the closing entry is 5 + 6 = 11. Without a match the table is the count 0 alone,
    // with no closing entry.
    const std::vector<Case> cases = {
        {"ATCGGA", "GAAT", {1, 5, 11}},  // runs across the origin
        {"AAAA", "AA", {4, 1, 2, 3, 4, 5}},
        {"ACGT", "N", {4, 1, 2, 3, 4, 5}},
        {"ACGTACGT", "ACGT", {2, 1, 5, 9}},
        {"GATC", "GANC", {1, 1, 5}},
        {"GAATTCGAATTC", "GAATTC", {2, 1, 7, 13}},
        {"ACGT", "ACGT", {1, 1, 5}},  // as long as the sequence
        {"ACGT", "GTAC", {1, 3, 7}},
        {"ACGT", "ACGTA", {0}},       // longer than the sequence
        {"ACGT", "Acgt", {0}},        // lower case means nothing
        {"ACGU", "ACGU", {1, 1, 5}},  // an equal letter always accepts
        {"ACGT", "ACGU", {0}},
        {"ACGT", "TTT", {0}},
        {"", "A", {0}},
        {"ACGT", "", {0}},
        {"ACGTACGT", "RYKM", {0}},
        {"GGCC", "SSWW", {0}},
        {"GCAT", "SSWW", {1, 1, 5}},
        {"GCAT", "BDHV", {2, 2, 4, 6}},
        {"CATG", "BDHV", {2, 1, 3, 5}},
    };
    // The list depends on the machine the test runs on, so a kernel it cannot run is not covered
    // there.
    for (SearchKernel kernel : AvailableKernels()) {
        for (const auto& c : cases) {
            EXPECT_EQ(TableOf(kernel, c.site, c.sequence), c.table)
                << NameOf(kernel) << ": site " << c.site << " in " << c.sequence;
        }
    }
    PositionTable table;
    FindSites("GAAT", "ATCGGA", table);  // the default kernel
    EXPECT_EQ(table.entries, (std::vector<int64_t>{1, 5, 11}));
}

TEST(SiteLettersTest, EachLetterAcceptsExactlyTheBytesTheLetterRuleSays) {
    // Every byte as a site letter, in the first word of masks and across
    // the boundary of the next, against every byte of a sequence.
    std::string site(130, 'A');
    for (int letter = 0; letter < 256; ++letter) {
        // Index 63 is the last bit of a first 64-bit word and 64 the first bit of the next, where
        // a wrong shift or word index would show. The other letters stay A, so they cannot pass
        // for the letter under test.
        for (const std::size_t k : {std::size_t{0}, std::size_t{63}, std::size_t{64}}) {
            site[k] = static_cast<char>(letter);
        }
        const SiteLetters letters(site);
        for (int byte = 0; byte < 256; ++byte) {
            // Both arguments are cast to char, the type in which site and sequence hold their
            // letters, so values above 127 are compared as they would be in a real search.
            const bool accepts =
                SiteLetterAccepts(static_cast<char>(letter), static_cast<char>(byte));
            for (const std::size_t k : {std::size_t{0}, std::size_t{63}, std::size_t{64}}) {
                // The byte is passed as unsigned char so that values above 127 stay 128 to 255 and
                // do not turn negative where char is signed.
                ASSERT_EQ(letters.Accepts(k, static_cast<unsigned char>(byte)), accepts)
                    << "letter " << letter << " at " << k << ", byte " << byte;
            }
        }
    }
}

TEST(FindSitesTest, AReusedTableHoldsOnlyTheLatestSearch) {
    PositionTable table;
    // The longer result goes first: eight starts, then two. Entries that were not cleared would
    // remain behind the short table and show in the count or the closing entry, which must be 2 +
    // 4 = 6.
    FindSites("A", "AAAAAAAA", table);
    FindSites("C", "ACAC", table);
    EXPECT_EQ(table.Count(), 2);
    EXPECT_EQ(table[1], 2);
    EXPECT_EQ(table[2], 4);
    EXPECT_EQ(table[3], 6);
    // A search without a match must also wipe the count of the one before.
    FindSites("G", "ACAC", table);
    EXPECT_EQ(table.Count(), 0);
}

TEST(FindSitesTest, ASiteOfOnlyNFindsEveryPositionOfALongSequence) {
    // Every position is a start, so the table needs 200002 entries: the count, 200000 starts and
    // the closing entry 1 + 200000. It has to grow far beyond what a small first guess would hold.
    const Sequence sequence(200000, 'T');
    PositionTable table;
    FindSites("N", sequence, table);
    ASSERT_EQ(table.Count(), 200000);
    EXPECT_EQ(table[1], 1);
    EXPECT_EQ(table[200000], 200000);
    EXPECT_EQ(table[200001], 200001);
}

// The whole table as the letter-by-letter search fills it: count, starts,
// closing entry.
std::vector<int64_t> PlainTable(const std::string& site, const Sequence& sequence) {
    const std::vector<int64_t> starts = testing::PlainFindSites(site, sequence);
    std::vector<int64_t> table{static_cast<int64_t>(starts.size())};
    table.insert(table.end(), starts.begin(), starts.end());
    // The closing entry is derived from the first start, and front() on an empty vector is
    // undefined, so a search without a match keeps just its count.
    if (!starts.empty()) {
        table.push_back(starts.front() + static_cast<int64_t>(sequence.size()));
    }
    return table;
}

// Random bases with, now and then, a byte outside A, C, G, T, which a site
// letter accepts only when it is that very byte.
Sequence RandomSequence(std::mt19937& random, std::size_t length) {
    Sequence sequence = testing::RandomBases(random, length);
    // Two of the 200 rolls change a letter, one to N and one to a, so about one letter in a
    // hundred is odd, some three in a sequence of 300.
    std::uniform_int_distribution<int> roll(0, 199);
    for (char& letter : sequence) {
        const int r = roll(random);
        if (r == 0) {
            letter = 'N';
        } else if (r == 1) {
            letter = 'a';
        }
    }
    return sequence;
}

TEST(FindSitesTest, EveryKernelAgreesWithTheLetterByLetterSearch) {
    std::mt19937 random(20261215);
    std::uniform_int_distribution<std::size_t> shortSequence(0, 300);
    std::uniform_int_distribution<std::size_t> longSequence(300, 5000);
    std::uniform_int_distribution<std::size_t> shortSite(1, 8);
    std::uniform_int_distribution<std::size_t> longSite(9, 200);
    // A roll of 0 picks the long range, one time in four. Sequence and site roll separately, so a
    // long site also meets a short sequence, where it may not fit at all, and length 0 is in the
    // range too.
    std::uniform_int_distribution<int> kind(0, 3);
    const auto kernels = AvailableKernels();
    for (int round = 0; round < 3000; ++round) {
        const std::size_t length = kind(random) == 0 ? longSequence(random) : shortSequence(random);
        const Sequence sequence = RandomSequence(random, length);
        const std::size_t siteLength = kind(random) == 0 ? longSite(random) : shortSite(random);
        const std::string site = testing::RandomSite(random, sequence, siteLength);
        // Worked out once a round and shared by the kernels, so they are held to the plain search
        // and thereby to one another.
        const std::vector<int64_t> expected = PlainTable(site, sequence);
        for (SearchKernel kernel : kernels) {
            ASSERT_EQ(TableOf(kernel, site, sequence), expected)
                << NameOf(kernel) << ": site " << site << " in " << sequence;
        }
    }
}

TEST(FindSitesTest, TheBaseBitmapsAgreeWithTheLetterByLetterSearch) {
    std::mt19937 random(1234);
    // From 1024 on, as Build refuses 1023 bases. The sequence comes from RandomBases and not from
    // RandomSequence, because a single N would make Build return nothing.
    std::uniform_int_distribution<std::size_t> sequenceLength(1024, 6000);
    std::uniform_int_distribution<std::size_t> shortSite(1, 10);
    std::uniform_int_distribution<std::size_t> longSite(11, BaseBitmaps::kLongestSite);
    std::uniform_int_distribution<int> kind(0, 3);
    for (int round = 0; round < 600; ++round) {
        const Sequence sequence = testing::RandomBases(random, sequenceLength(random));
        const auto bitmaps = BaseBitmaps::Build(sequence);
        // An ASSERT rather than an EXPECT, since the loop below dereferences bitmaps and that is
        // undefined for an empty optional.
        ASSERT_TRUE(bitmaps.has_value());
        const std::size_t siteLength = kind(random) == 0 ? longSite(random) : shortSite(random);
        const std::string site = testing::RandomSite(random, sequence, siteLength);
        const std::vector<int64_t> expected = PlainTable(site, sequence);
        // The same bitmaps serve all levels, so a difference between levels can come from the
        // search alone and not from the build.
        for (VectorLevel level : AvailableVectorLevels()) {
            PositionTable table;
            FindSitesUsing(level, site, *bitmaps, sequence, table);
            ASSERT_EQ(table.entries, expected)
                << "level " << static_cast<int>(level) << ": site " << site;
        }
    }
}

TEST(FindSitesTest, EveryKernelAndTheBitmapsAgreeOnRepeatsAndAtTheEnds) {
    // Runs of one base, tandem repeats and motifs with changes, where a
    // site matches at turn after turn; sites that occur at positions 1 and
    // 2 and across the origin.
    std::mt19937 random(32);
    std::uniform_int_distribution<std::size_t> sequenceLength(1024, 4000);
    const auto kernels = AvailableKernels();
    for (int round = 0; round < 60; ++round) {
        const Sequence sequence = testing::RepetitiveBases(random, sequenceLength(random));
        const auto bitmaps = BaseBitmaps::Build(sequence);
        ASSERT_TRUE(bitmaps.has_value());
        // The sites are capped at the longest the bitmaps take, so one list can go through the
        // kernels and the bitmaps and be held to the same expected table.
        for (const std::string& site :
             testing::SitesAtTheEnds(random, sequence, BaseBitmaps::kLongestSite)) {
            const std::vector<int64_t> expected = PlainTable(site, sequence);
            for (SearchKernel kernel : kernels) {
                ASSERT_EQ(TableOf(kernel, site, sequence), expected)
                    << NameOf(kernel) << ": site " << site << " in " << sequence;
            }
            for (VectorLevel level : AvailableVectorLevels()) {
                PositionTable table;
                FindSitesUsing(level, site, *bitmaps, sequence, table);
                ASSERT_EQ(table.entries, expected)
                    << "level " << static_cast<int>(level) << ": site " << site;
            }
        }
    }
}

TEST(FindSitesTest, BaseBitmapsAreBuiltOnlyForLongSequencesOfTheFourBases) {
    std::mt19937 random(5);
    EXPECT_FALSE(BaseBitmaps::Build(testing::RandomBases(random, 1023)).has_value());
    Sequence odd = testing::RandomBases(random, 4000);
    // The sequence is accepted here before it is changed, so the refusal below can be due to the N
    // alone.
    EXPECT_TRUE(BaseBitmaps::Build(odd).has_value());
    // The odd letter is the very last one, so a check that stopped early or skipped the tail after
    // whole blocks would miss it.
    odd[3999] = 'N';
    EXPECT_FALSE(BaseBitmaps::Build(odd).has_value());
}

}  // namespace
}  // namespace tessaly
