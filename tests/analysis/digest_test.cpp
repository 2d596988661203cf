// SPDX-License-Identifier: GPL-3.0-or-later
// Linear molecules and searches on both strands, against plain models.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "analysis/panel_suggestion.h"
#include "analysis/region_builder.h"
#include "analysis/region_provenance.h"
#include "analysis/site_finder.h"
#include "support/oracles.h"

namespace tessaly {
namespace {

constexpr DigestOptions kCircular{};
constexpr DigestOptions kLinear{.linear = true};
constexpr DigestOptions kBothStrands{.bothStrands = true};
// Designated initialisers must follow the order in which the members are declared, so linear stays
// before bothStrands.
constexpr DigestOptions kLinearBothStrands{.linear = true, .bothStrands = true};
using testing::kEveryDigest;

// Tells the digests apart in failure messages, since the random tests run each of kEveryDigest on
// the same sequence.
std::string NameOf(const DigestOptions& digest) {
    return std::string(digest.linear ? "linear" : "circular") +
           (digest.bothStrands ? ", both strands" : "");
}

// The starts lie in entries 1 to Count(); the slot before them and the closing entry after them
// are left out. Entries must hold at least one element even when nothing was found, or begin() + 1
// would be invalid.
std::vector<int64_t> StartsOf(const PositionTable& table) {
    return {table.entries.begin() + 1, table.entries.begin() + 1 + table.Count()};
}

// Returns the starts FindSites wrote and checks the table's layout on the way. The checks are
// EXPECT, not ASSERT, because ASSERT can only be used in functions that return void.
std::vector<int64_t> DigestStarts(const std::string& site, const Sequence& sequence,
                                  const DigestOptions& digest,
                                  const BaseBitmaps* bitmaps = nullptr) {
    PositionTable table;
    FindSites(site, sequence, bitmaps, table, digest);
    EXPECT_EQ(table.linear, digest.linear);
    // A filled table has two entries more than sites, and the last is the first start moved on by
    // one whole length. Starts 3 and 12 in 22 bases need four entries ending in 25. This holds for
    // linear tables as well.
    if (table.Count() > 0) {
        EXPECT_EQ(table.entries.size(), static_cast<std::size_t>(table.Count()) + 2);
        EXPECT_EQ(table.entries.back(), table[1] + static_cast<int64_t>(sequence.size()));
    }
    return StartsOf(table);
}

// The site is reversed and each code swapped for its partner. RYKMBVDH reads HDVBMKYR backwards,
// which pairs to DHBVKMRY. Lower-case letters count as other bytes: the a of aZ.T moves to the end
// but stays a, while T becomes A.
TEST(ReverseComplementTest, PairsEveryIupacCodeAndKeepsOtherBytes) {
    const struct {
        const char* site;
        const char* complement;
    } cases[] = {
        {"GGTCTC", "GAGACC"},      // BsaI, not a palindrome
        {"GATC", "GATC"},          // a palindrome
        {"ACGT", "ACGT"},          //
        {"RYKMBVDH", "DHBVKMRY"},  // the paired codes
        {"SWN", "NWS"},            // their own complement
        {"GCNNNNNNNGC", "GCNNNNNNNGC"},
        {"aZ.T", "A.Za"},  // bytes outside the codes stay
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReverseComplement(c.site), c.complement) << c.site;
    }
}

// The last check keeps a palindrome from being listed once per strand: GATC stands at 1 and 7 of
// GATCAAGATC, whether one strand is searched or both.
TEST(DigestSitesTest, ExamplesOfStrandsAndEnds) {
    // GGTCTC at 3; its reverse complement GAGACC at 12, and across the origin
    // at 19 (positions 19 to 22, 1 and 2).
    const Sequence sequence = "CCGGTCTCAAAGAGACCTGAGA";
    const auto n = static_cast<int64_t>(sequence.size());
    // The expected positions were counted for 22 bases, so a changed sequence stops the test here.
    ASSERT_EQ(n, 22);
    EXPECT_EQ(DigestStarts("GGTCTC", sequence, kCircular), (std::vector<int64_t>{3}));
    EXPECT_EQ(DigestStarts("GGTCTC", sequence, kBothStrands), (std::vector<int64_t>{3, 12, 19}));
    // A site fits a linear molecule when start + length - 1 does not pass the end. For the hit at
    // 19 that is 24, past 22, so it goes.
    EXPECT_EQ(DigestStarts("GGTCTC", sequence, kLinearBothStrands), (std::vector<int64_t>{3, 12}));
    // The GAGA at 19 ends exactly at 22 and does not need the origin.
    EXPECT_EQ(DigestStarts("GAGA", sequence, kCircular), (std::vector<int64_t>{12, 19}));
    // TCTC, GAGA's other strand, adds 5.
    EXPECT_EQ(DigestStarts("GAGA", sequence, kBothStrands), (std::vector<int64_t>{5, 12, 19}));
    // A linear molecule drops what runs across the end: GACC across 21, 22, 1, 2.
    EXPECT_EQ(DigestStarts("GACC", Sequence("CCAAAAAAAAAAAAAAAAAAGA"), kCircular),
              (std::vector<int64_t>{21}));
    EXPECT_TRUE(DigestStarts("GACC", Sequence("CCAAAAAAAAAAAAAAAAAAGA"), kLinear).empty());
    // A palindrome gives the one-strand table.
    EXPECT_EQ(DigestStarts("GATC", Sequence("GATCAAGATC"), kBothStrands),
              DigestStarts("GATC", Sequence("GATCAAGATC"), kCircular));
}

// Random sites like a catalogue's: mostly bases, some IUPAC codes, some
// taken from the sequence so that they occur.
std::string RandomSite(std::mt19937& random, const Sequence& sequence, std::size_t length) {
    static constexpr char kCodes[] = "ACGTBDHKMNRSVWY";
    // The sequence must not be empty: size() - 1 would wrap to a huge number. The caller draws
    // lengths from 1 upwards.
    std::uniform_int_distribution<std::size_t> start(0, sequence.size() - 1);
    std::uniform_int_distribution<int> roll(0, 9);
    // The distribution includes its upper bound. The array holds 15 codes and a closing zero, so
    // sizeof is 16 and the last valid index is 14.
    std::uniform_int_distribution<std::size_t> code(0, sizeof(kCodes) - 2);
    const std::size_t from = start(random);
    std::string site;
    for (std::size_t k = 0; k < length; ++k) {
        // Three rolls in ten take a random code, the others the base at this place. The modulo
        // carries the copy past the end, so sites across the origin occur, and a site longer than
        // the sequence goes round it again.
        site.push_back(roll(random) < 3 ? kCodes[code(random)]
                                        : sequence[(from + k) % sequence.size()]);
    }
    return site;
}

TEST(DigestSitesTest, AgreesWithBothStrandsSearchedTheLongWayRound) {
    std::mt19937 random(20261216);
    std::uniform_int_distribution<std::size_t> length(1, 400);
    // Sites of up to 12 against sequences from 1 base on also cover a site longer than the
    // molecule.
    std::uniform_int_distribution<std::size_t> siteLength(1, 12);
    for (int round = 0; round < 3000; ++round) {
        const Sequence sequence = testing::RandomBases(random, length(random));
        const std::string site = RandomSite(random, sequence, siteLength(random));
        for (const DigestOptions& digest : kEveryDigest) {
            ASSERT_EQ(DigestStarts(site, sequence, digest),
                      testing::PlainDigestSites(site, sequence, digest))
                << NameOf(digest) << ": site " << site << " in " << sequence;
        }
    }
}

TEST(LinearFragmentsTest, EndsCutAtOneAndPastTheLastPosition) {
    // Sites of GATC at 1 and 11 and 17 in 20 bases: fragments (1, 11) of
    // 10, (11, 17) of 6, (17, 20) of 4; the site at 1 adds no empty fragment.
    const Sequence sequence = "GATCAAAAAAGATCAAGATC";
    // The lower bound is strict: the uncut molecule of size 20 passes 19 to 21 but not 20 to 30.
    // The last fragment ends at 20, yet its size is 21 - 17 = 4, which is why 3 to 5 finds it.
    const struct {
        const char* site;
        const char* min;
        const char* max;
        RegionList expected;
    } cases[] = {
        {"GATC", "0", "100", {{1, 11}, {11, 17}, {17, 20}}},
        {"GATC", "-1", "1", {}},  // no fragment of size 0
        {"GATC", "3", "5", {{17, 20}}},
        {"GATC", "9", "11", {{1, 11}}},
        {"TTTT", "19", "21", {{1, 20}}},  // no site: one fragment of size N
        {"TTTT", "20", "30", {}},
    };
    for (const auto& c : cases) {
        const EnzymeEntry entry{"E", c.site, c.min, c.max, true};
        // A new table for each case, so that no positions carry over from the site before.
        PositionTable positions;
        EXPECT_EQ(CollectFragments(entry, sequence, positions, nullptr, kLinear), c.expected)
            << c.site << " " << c.min << ".." << c.max;
    }
}

TEST(LinearFragmentsTest, BuildsAgreeWithThePlainModelOfEveryDigest) {
    std::mt19937 random(77);
    // Molecules of at most 120 bases keep the plain model quick enough for 3000 rounds.
    std::uniform_int_distribution<std::size_t> length(1, 120);
    for (int round = 0; round < 3000; ++round) {
        const Sequence sequence = testing::RandomBases(random, length(random));
        const ConditionsList conditions =
            testing::RandomConditions(random, testing::kShortSites, 5, 20);
        for (const DigestOptions& digest : kEveryDigest) {
            const RegionList expected = testing::PlainBuildRegions(sequence, conditions, digest);
            ASSERT_EQ(BuildRegions(sequence, conditions, {.digest = digest}), expected)
                << NameOf(digest) << " in " << sequence;
            // The distinct build is held to the same expected list, only collapsed, so both builds
            // are judged by one model run.
            ASSERT_EQ(BuildRegions(sequence, conditions, {.distinct = true, .digest = digest}),
                      testing::Collapsed(expected))
                << NameOf(digest) << ", distinct, in " << sequence;
        }
    }
}

TEST(LinearFragmentsTest, ProvenanceNamesTheWholeLinearFragmentWithItsSize) {
    const Sequence sequence = "GATCAAAAAAGATCAAGATC";
    const ConditionsList conditions{{{"DpnII", "GATC", "0", "100", true}}};
    const RegionList regions = BuildRegions(sequence, conditions, {.digest = kLinear});
    const auto provenance = ExplainRegions(sequence, conditions, regions, kLinear);
    // One enzyme gives one provenance entry. Its holding has a slot for each region, in the order
    // of the regions passed in.
    ASSERT_EQ(provenance.size(), 1u);
    const std::vector<std::optional<WholeFragment>> expected{
        WholeFragment{1, 11, 10}, WholeFragment{11, 17, 6}, WholeFragment{17, 20, 4}};
    EXPECT_EQ(provenance[0].holding, expected);

    const ConditionsList noSite{{{"None", "TTTT", "0", "100", true}}};
    // The region is given by hand here. With no site the fragment runs from 1 to the cut past
    // position 20, so its size is 21 - 1 = 20.
    const auto whole = ExplainRegions(sequence, noSite, {{1, 20}}, kLinear);
    EXPECT_EQ(whole[0].holding.front(), (WholeFragment{1, 20, 20}));
}

TEST(LinearFragmentsTest, SuggestionsTakeTheLinearFragmentThatHoldsTheTarget) {
    // GATC cuts at 1, 11 and 17: the fragments are (1, 11), (11, 17) and
    // (17, 20), the last of 4 bases with the end's cut past position 20.
    const Sequence sequence = "GATCAAAAAAGATCAAGATC";
    const std::vector<EnzymeEntry> catalogue{{"DpnII", "GATC", "", "", false}};
    // Position 11 ends one fragment and starts the next, and a target there goes to the one it
    // ends, as 17 does in 12 to 17. Position 1 has no fragment before it and goes to the first.
    // The target 10 to 12 spans the cut at 11, so no fragment holds it.
    const struct {
        int32_t first;
        int32_t last;
        std::optional<WholeFragment> expected;
    } cases[] = {
        {18, 20, WholeFragment{17, 20, 4}}, {1, 1, WholeFragment{1, 11, 10}},
        {2, 11, WholeFragment{1, 11, 10}},  {11, 11, WholeFragment{1, 11, 10}},
        {12, 17, WholeFragment{11, 17, 6}}, {10, 12, std::nullopt},
    };
    for (const auto& c : cases) {
        const SuggestionRequest request{
            .first = c.first, .last = c.last, .count = 1, .digest = kLinear};
        const PanelSuggestion suggestion = SuggestPanel(sequence, catalogue, request);
        if (c.expected) {
            ASSERT_EQ(suggestion.steps.size(), 1u) << c.first << ".." << c.last;
            EXPECT_EQ(suggestion.steps[0].fragment, *c.expected) << c.first << ".." << c.last;
        } else {
            // A target that no fragment holds gives a suggestion without steps, not a step with a
            // partial fragment.
            EXPECT_TRUE(suggestion.steps.empty()) << c.first << ".." << c.last;
        }
    }
}

}  // namespace
}  // namespace tessaly
