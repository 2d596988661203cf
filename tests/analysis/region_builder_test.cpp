// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/region_builder.h"
#include "analysis/repeat_bound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "domain/error.h"
#include "support/oracles.h"

namespace tessaly {
namespace {

using testing::MarkedSequence;

EnzymeEntry Checked(std::string site, std::string min, std::string max) {
    return {"E-" + site, std::move(site), std::move(min), std::move(max), true};
}

// A 100-base sequence whose marks put each entry's sites where the examples
// want them: "C" at 10, 40, 70; "NG" starts where a G follows.
TEST(BuildRegionsTest, WorkedExamplesOnAHundredBases) {
    struct Case {
        std::string name;
        std::vector<std::pair<int, char>> marks;
        std::vector<EnzymeEntry> entries;
        RegionList regions;
    };
    const auto first = Checked("C", "25", "35");
    const std::vector<Case> cases = {
        {"no entry checked", {}, {{"X", "C", "bad", "bad", false}}, {{1, 100}}},
        {"closing fragment too long",
         {{10, 'C'}, {40, 'C'}, {70, 'C'}},
         {first},
         {{10, 40}, {40, 70}}},
        {"closing fragment split",
         {{10, 'C'}, {40, 'C'}, {70, 'C'}, {30, 'G'}, {90, 'G'}},
         {first, Checked("G", "35", "45")},
         {{10, 30}}},
        {"shared boundaries give single positions",
         {{10, 'C'}, {40, 'C'}, {70, 'C'}, {41, 'G'}, {91, 'G'}},
         {first, Checked("NG", "45", "55")},
         {{10, 40}, {40, 40}, {40, 40}, {40, 70}}},
        {"one site, a window around the whole circle",
         {{25, 'C'}},
         {Checked("C", "99", "101")},
         {{1, 25}, {25, 100}}},
        {"one site, min equal to the size", {{25, 'C'}}, {Checked("C", "100", "101")}, {}},
        {"one site, max equal to the size", {{25, 'C'}}, {Checked("C", "99", "100")}, {}},
        {"a site that does not occur empties the map",
         {{10, 'C'}, {40, 'C'}, {70, 'C'}},
         {first, Checked("T", "0", "1000")},
         {}},
    };
    for (const auto& c : cases) {
        const ConditionsList conditions{c.entries, 0};
        EXPECT_EQ(BuildRegions(MarkedSequence(100, c.marks), conditions), c.regions) << c.name;
    }
}

TEST(BuildRegionsTest, AnEmptySequenceGivesTheEmptyStartOrNothing) {
    EXPECT_EQ(BuildRegions("", ConditionsList{}), (RegionList{{1, 0}}));
    const ConditionsList one{{Checked("A", "0", "10")}, 0};
    EXPECT_EQ(BuildRegions("", one), RegionList{});
}

std::string FailureOf(const Sequence& sequence, const std::vector<EnzymeEntry>& entries) {
    try {
        BuildRegions(sequence, ConditionsList{entries, 0});
    } catch (const Error& error) {
        return error.what();
    }
    return "no error";
}

TEST(BuildRegionsTest, ABadCheckedEntryFailsTheBuildEvenAfterTheMapIsEmpty) {
    const Sequence sequence = MarkedSequence(100, {{10, 'C'}, {40, 'C'}});
    struct Case {
        std::vector<EnzymeEntry> entries;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{Checked("C", "abc", "x")}, "'abc' is not a valid integer value"},
        {{Checked("C", "0", " 12 ")}, "' 12 ' is not a valid integer value"},
        {{Checked("C", "0", "")}, "'' is not a valid integer value"},
        {{Checked("T", "0", "100"), Checked("C", "0", "abc")},
         "'abc' is not a valid integer value"},
        {{{"Empty", "", "0", "100", true}}, "The site of enzyme 'Empty' is empty"},
        {{Checked("T", "0", "100"), {"Late", "", "0", "100", true}},
         "The site of enzyme 'Late' is empty"},
        {{{"Off", "C", "abc", "abc", false}, {"Off", "", "0", "0", false}}, "no error"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FailureOf(sequence, c.entries), c.message);
    }
}

TEST(IntersectRegionsTest, AgreesWithTheNestedLoopsOnRandomChains) {
    std::mt19937 random(1215);
    std::uniform_int_distribution<int32_t> span(1, 60);
    std::uniform_int_distribution<std::size_t> count(0, 25);
    for (int round = 0; round < 20000; ++round) {
        const int32_t maxPosition = span(random);
        RegionList current = testing::RandomChain(random, maxPosition, count(random));
        const RegionList fragments = testing::RandomChain(random, maxPosition, count(random));
        const RegionList expected = testing::PlainIntersect(current, fragments);
        IntersectRegions(current, fragments);
        ASSERT_EQ(current, expected) << "round " << round;
    }
}

TEST(BuildRegionsTest, AgreesWithThePlainBuildOnRandomSequencesAndEntries) {
    static constexpr const char* kSites[] = {"A",  "C",      "GA", "TC", "NG",   "ACG",
                                             "RY", "GAATTC", "W",  "S",  "ANNT", "CCC"};
    std::mt19937 random(42);
    // Now and then long enough, with enough checked entries, for the base
    // bitmaps to be used.
    std::uniform_int_distribution<std::size_t> length(1, 400);
    std::uniform_int_distribution<std::size_t> longLength(1024, 3000);
    for (int round = 0; round < 2000; ++round) {
        const Sequence sequence =
            testing::RandomBases(random, round % 5 == 0 ? longLength(random) : length(random));
        const ConditionsList conditions = testing::RandomConditions(random, kSites, 6, 120);
        ASSERT_EQ(BuildRegions(sequence, conditions),
                  testing::PlainBuildRegions(sequence, conditions))
            << "round " << round << " sequence " << sequence;
    }
}

TEST(IntersectRegionsTest, DistinctKeepsOneOfEachRunOfTheNestedLoops) {
    std::mt19937 random(2718);
    std::uniform_int_distribution<int32_t> span(1, 30);
    std::uniform_int_distribution<std::size_t> count(0, 25);
    const MapOptions distinct{.distinct = true};
    for (int round = 0; round < 20000; ++round) {
        const int32_t maxPosition = span(random);
        RegionList current = testing::RandomChain(random, maxPosition, count(random));
        const RegionList fragments = testing::RandomChain(random, maxPosition, count(random));
        const RegionList expected = testing::Collapsed(testing::PlainIntersect(current, fragments));
        RegionList scratch;
        IntersectRegions(current, fragments, scratch, distinct);
        ASSERT_EQ(current, expected) << "round " << round;
    }
}

// Few short sites, often the same one twice, on short sequences: positions
// are shared by many entries, so single positions repeat.
constexpr const char* kSharedSites[] = {"A", "C", "GA", "N", "NN", "R", "GATC", "AC"};

TEST(BuildRegionsTest, TheCollapsedWrittenMapDoesNotDependOnTheOrderOfTheEntries) {
    std::mt19937 random(8080);
    std::uniform_int_distribution<std::size_t> length(1, 80);
    for (int round = 0; round < 3000; ++round) {
        const Sequence sequence = testing::RandomBases(random, length(random));
        ConditionsList conditions = testing::RandomConditions(random, kSharedSites, 6, 40);
        const RegionList inOrder =
            testing::Collapsed(testing::PlainBuildRegions(sequence, conditions));
        std::shuffle(conditions.entries.begin(), conditions.entries.end(), random);
        ASSERT_EQ(testing::Collapsed(testing::PlainBuildRegions(sequence, conditions)), inOrder)
            << "round " << round << " sequence " << sequence;
    }
}

TEST(BuildRegionsTest, DistinctEqualsTheWrittenMapWithItsRunsCollapsed) {
    std::mt19937 random(31415);
    const int rounds = 3000;
    std::uniform_int_distribution<std::size_t> length(1, 120);
    std::uniform_int_distribution<std::size_t> longLength(1024, 2000);
    const MapOptions distinct{.distinct = true};
    for (int round = 0; round < rounds; ++round) {
        const Sequence sequence =
            testing::RandomBases(random, round % 7 == 0 ? longLength(random) : length(random));
        // Up to eleven entries, so that the pairwise steps reach several levels.
        const ConditionsList conditions = testing::RandomConditions(random, kSharedSites, 11, 60);
        ASSERT_EQ(BuildRegions(sequence, conditions, distinct),
                  testing::Collapsed(testing::PlainBuildRegions(sequence, conditions)))
            << "round " << round << " sequence " << sequence;
    }
}

TEST(BuildRegionsTest, DistinctKeepsTheWorkedExampleWithItsRepeatOnce) {
    const Sequence sequence =
        MarkedSequence(100, {{10, 'C'}, {40, 'C'}, {70, 'C'}, {41, 'G'}, {91, 'G'}});
    const ConditionsList conditions{{Checked("C", "25", "35"), Checked("NG", "45", "55")}, 0};
    EXPECT_EQ(BuildRegions(sequence, conditions, {.distinct = true}),
              (RegionList{{10, 40}, {40, 40}, {40, 70}}));
    EXPECT_EQ(BuildRegions("", ConditionsList{}, {.distinct = true}), (RegionList{{1, 0}}));
}

TEST(BuildRegionsTest, DistinctFailsOnABadEntryAfterTheMapIsEmpty) {
    const Sequence sequence = MarkedSequence(100, {{10, 'C'}, {40, 'C'}});
    const ConditionsList conditions{{Checked("T", "0", "100"), Checked("C", "0", "100"),
                                     Checked("C", "0", "100"), Checked("C", "0", "abc")},
                                    0};
    try {
        BuildRegions(sequence, conditions, {.distinct = true});
        FAIL() << "the bad entry was not read";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()), "'abc' is not a valid integer value");
    }
}

}  // namespace
}  // namespace tessaly

namespace tessaly {
namespace {

// The most bytes any step of the plain build holds at once: the regions so
// far, the entry's fragments and the new regions. A step that writes no
// region takes nothing new, so it never fails.
uint64_t LargestStepOfPlainBuild(const Sequence& sequence, const ConditionsList& conditions) {
    RegionList current{{1, static_cast<int32_t>(sequence.size())}};
    uint64_t largest = 0;
    for (const auto& entry : conditions.entries) {
        if (!entry.checked || current.empty()) {
            continue;
        }
        const RegionList fragments = testing::PlainFragments(entry, sequence);
        RegionList next = testing::PlainIntersect(current, fragments);
        if (!next.empty()) {
            largest = std::max<uint64_t>(
                largest, (current.size() + fragments.size() + next.size()) * sizeof(Region));
        }
        current = std::move(next);
    }
    return largest;
}

TEST(BuildRegionsTest, ABudgetFailsExactlyTheBuildsWithAStepBeyondIt) {
    // Few short sites on short sequences, so that positions are shared and
    // single positions repeat.
    static constexpr const char* kSites[] = {"A", "C", "GA", "N", "NN", "R"};
    std::mt19937 random(1031);
    std::uniform_int_distribution<std::size_t> length(1, 60);
    std::uniform_int_distribution<int> offset(-8, 8);
    int failed = 0;
    for (int round = 0; round < 3000; ++round) {
        const Sequence sequence = testing::RandomBases(random, length(random));
        const ConditionsList conditions = testing::RandomConditions(random, kSites, 7, 40);
        const RegionList whole = testing::PlainBuildRegions(sequence, conditions);
        const uint64_t largest = LargestStepOfPlainBuild(sequence, conditions);
        const int64_t budget = static_cast<int64_t>(largest) + offset(random);
        if (budget < 0) {
            continue;
        }
        try {
            ASSERT_EQ(
                BuildRegions(sequence, conditions, {.memoryBudget = static_cast<uint64_t>(budget)}),
                whole)
                << "round " << round;
            ASSERT_LE(largest, static_cast<uint64_t>(budget)) << "round " << round;
        } catch (const Error& error) {
            ASSERT_EQ(std::string(error.what()), "Out of memory") << "round " << round;
            ASSERT_GT(largest, static_cast<uint64_t>(budget)) << "round " << round;
            ++failed;
        }
    }
    EXPECT_GT(failed, 100);  // both sides of the budget were met
}

TEST(BuildRegionsTest, ABudgetCountedAheadFailsExactlyWhereTheStepsWould) {
    // Many entries of two short sites: repeats multiply from the second step
    // on, so the later steps are counted ahead rather than written. A budget
    // of exactly the largest step fits; one byte less fails.
    static constexpr const char* kSites[] = {"GA", "A"};
    std::mt19937 random(77);
    std::uniform_int_distribution<std::size_t> length(4, 40);
    std::uniform_int_distribution<std::size_t> entries(2, 12);
    std::uniform_int_distribution<std::size_t> site(0, 1);
    for (int round = 0; round < 400; ++round) {
        const Sequence sequence = testing::RandomBases(random, length(random));
        ConditionsList conditions;
        for (std::size_t i = entries(random); i > 0; --i) {
            conditions.entries.push_back({"E", kSites[site(random)], "-1", "100", true});
        }
        const uint64_t largest = LargestStepOfPlainBuild(sequence, conditions);
        ASSERT_EQ(BuildRegions(sequence, conditions, {.memoryBudget = largest}),
                  testing::PlainBuildRegions(sequence, conditions))
            << "round " << round;
        if (largest == 0) {
            continue;
        }
        try {
            BuildRegions(sequence, conditions, {.memoryBudget = largest - 1});
            FAIL() << "round " << round << " fitted below its largest step";
        } catch (const Error& error) {
            ASSERT_EQ(std::string(error.what()), "Out of memory") << "round " << round;
        }
    }
}

// The quick proof that repeats outgrow the budget, tried from the first
// checked entry on.
bool ProvedFromTheStart(const Sequence& sequence, const ConditionsList& conditions,
                        uint64_t budget) {
    const auto& entries = conditions.entries;
    const auto first = std::find_if(entries.begin(), entries.end(),
                                    [](const EnzymeEntry& entry) { return entry.checked; });
    if (first == entries.end()) {
        return false;
    }
    const int32_t length = SequenceLength(sequence);
    const auto fragmentsOf = [&](const EnzymeEntry& entry) {
        return testing::PlainFragments(entry, sequence);
    };
    return RepeatsSurelyOutgrow({{1, length}}, fragmentsOf(*first),
                                std::span<const EnzymeEntry>(first + 1, entries.end()), fragmentsOf,
                                length, budget);
}

// Whether the budget leaves the proof the room it keeps for itself: a
// quarter, for a byte a base and every entry's fragments.
bool ProofHasRoom(const Sequence& sequence, const ConditionsList& conditions, uint64_t budget) {
    uint64_t kept = sequence.size() + 2;
    for (const EnzymeEntry& entry : conditions.entries) {
        kept += testing::PlainFragments(entry, sequence).size() * sizeof(Region);
    }
    return kept <= budget / 4;
}

TEST(RepeatBoundTest, ProvesOnlyBuildsWithAStepBeyondTheBudgetAndMostOfThoseThatExplode) {
    // Most entries of a round share one short site and keep every fragment,
    // so that repeats multiply; budgets from far below the largest step to
    // above it.
    static constexpr const char* kSites[] = {"GA", "A", "C"};
    std::mt19937 random(4099);
    std::uniform_int_distribution<std::size_t> length(4, 40);
    std::uniform_int_distribution<std::size_t> entries(2, 18);
    std::uniform_int_distribution<std::size_t> site(0, std::size(kSites) - 1);
    std::uniform_int_distribution<int> narrow(0, 7);
    std::uniform_real_distribution<double> logShare(std::log(1e-4), std::log(1.5));
    int exploding = 0;
    int provedExploding = 0;
    for (int round = 0; round < 600; ++round) {
        const Sequence sequence = testing::RandomBases(random, length(random));
        const char* const shared = kSites[site(random)];
        ConditionsList conditions;
        for (std::size_t i = entries(random); i > 0; --i) {
            const bool usual = narrow(random) != 0;
            conditions.entries.push_back({"E", usual ? shared : kSites[site(random)],
                                          usual ? "-1" : "1", usual ? "100" : "6", true});
        }
        const uint64_t largest = LargestStepOfPlainBuild(sequence, conditions);
        const auto budget =
            static_cast<uint64_t>(static_cast<double>(largest) * std::exp(logShare(random)));
        const bool proved = ProvedFromTheStart(sequence, conditions, budget);
        if (proved) {
            ASSERT_GT(largest, budget) << "round " << round;
        }
        if (largest > 20 * budget && ProofHasRoom(sequence, conditions, budget)) {
            ++exploding;
            provedExploding += proved ? 1 : 0;
        }
    }
    EXPECT_GT(exploding, 20);
    EXPECT_GT(provedExploding, exploding * 9 / 10);
}

TEST(BuildRegionsTest, RepeatedCutsRunOutOfTheBudgetInsteadOfTheMachine) {
    // 22 sites of GATC cut by the same site 64 times would repeat each cut
    // 2^64 - 2 times; the count stops at the budget and cannot overflow.
    std::vector<std::pair<int, char>> marks;
    for (int at = 100; at <= 2200; at += 100) {
        for (int k = 0; k < 4; ++k) {
            marks.push_back({at + k, "GATC"[k]});
        }
    }
    const Sequence sequence = testing::MarkedSequence(2300, marks);
    ConditionsList conditions;
    for (int i = 0; i < 64; ++i) {
        conditions.entries.push_back({"MboI", "GATC", "-1", "100000", true});
    }
    try {
        BuildRegions(sequence, conditions, {.memoryBudget = uint64_t{1} << 20});
        FAIL() << "the build fitted into 1 MB";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()), "Out of memory");
    }
    // Proved from the cuts the entries share, without counting every step.
    EXPECT_TRUE(ProvedFromTheStart(sequence, conditions, uint64_t{1} << 20));
    // Distinct, the same map lists each stretch and each cut once.
    const RegionList distinct =
        BuildRegions(sequence, conditions, {.distinct = true, .memoryBudget = uint64_t{1} << 20});
    EXPECT_EQ(distinct.size(), 23U + 22U);
}

}  // namespace
}  // namespace tessaly
