// SPDX-License-Identifier: GPL-3.0-or-later
// Locate within a memory budget: a search that cannot fit fails with the
// map's "Out of memory" before it allocates, and one that fits finds what
// it finds with no budget at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "analysis/change_locator.h"
#include "analysis/locate_memory.h"
#include "domain/error.h"
#include "support/change_oracle.h"
#include "support/oracles.h"
#include "support/simulated_gel.h"

namespace tessaly {
namespace {

// Twenty kilobases, four-base lanes of a 700-base insertion read off a gel.
struct Experiment {
    Sequence sequence;
    std::vector<ReadLane> lanes;
};

Experiment AnInsertionExperiment() {
    std::mt19937 random(700);
    // The fixed seed makes the sequence and the simulated bands the same in each test that builds
    // the experiment.
    Experiment made{.sequence = testing::RandomBases(random, 20'000), .lanes = {}};
    const testing::PlainChange change{.place = 12'345, .length = 700};
    for (const char* site : {"GATC", "GGCC", "ACGT"}) {
        // The bands come from the digest of the changed molecule, read with a tolerance of 3 %,
        // while the experiment keeps the unchanged sequence: the search has to find the change
        // from the difference.
        made.lanes.push_back({site, testing::SimulatedBands(
                                        testing::PlainMutantDigest(site, made.sequence, {}, change),
                                        {.toleranceMillipercent = 3'000}, random)});
    }
    return made;
}

ChangeSearch Budgeted(ChangeSearch search, uint64_t budget) {
    // The search arrives by value, so the caller's own stays without this budget and can be run
    // both ways.
    search.memoryBudget = budget;
    return search;
}

TEST(LocateMemoryTest, TakingPastTheBudgetFailsAndGivingBackMakesRoom) {
    LocateMemory memory(100);
    memory.Take(60);
    // 60 and 41 make 101, one past the budget. The refused amount must not be counted, so 60 is
    // still held afterwards.
    EXPECT_THROW(memory.Take(41), Error);
    EXPECT_EQ(memory.Held(), 60U);
    // Reaching the budget exactly, 60 and 40, is allowed. Check records nothing: had it kept the
    // 40, taking the full 100 after giving back 60 would throw.
    memory.Check(40);
    memory.Give(60);
    memory.Take(100);
    EXPECT_THROW(memory.Check(1), Error);
}

TEST(LocateMemoryTest, ASearchThatCannotFitFailsOutOfMemory) {
    const Experiment experiment = AnInsertionExperiment();
    struct Case {
        const char* name;
        ChangeSearch search;
        uint64_t budget;
    };
    // The lanes alone fit in 16 kB; the base changes' copy of the letters
    // does not.
    const std::vector<Case> cases = {
        {"any change, nothing", {}, 0},
        {"an insertion, nothing", ChangeSearch::InsertionOf(700), 0},
        {"a known insert, nothing", ChangeSearch::InsertOf(std::string(700, 'A')), 0},
        {"any change, the lanes alone", {}, 16'000},
        {"a base change, the lanes alone",
         {.insertions = false, .deletions = false, .baseChanges = true},
         16'000},
    };
    for (const Case& c : cases) {
        try {
            LocateChange(experiment.sequence, experiment.lanes, {}, {},
                         Budgeted(c.search, c.budget));
            // Reached only when the search returns normally; without it, a search that ignored its
            // budget would pass unnoticed.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const Error& error) {
            // Other failures may arrive as the same type, so the message is what shows that memory
            // was the reason.
            EXPECT_EQ(error.Message(), "Out of memory") << c.name;
        }
    }
}

TEST(LocateMemoryTest, ASearchWithinItsBudgetFindsWhatItFindsWithoutOne) {
    const Experiment experiment = AnInsertionExperiment();
    const std::vector<ChangeSearch> searches = {{}, ChangeSearch::InsertionOf(700)};
    for (const ChangeSearch& search : searches) {
        const LocatedChange free =
            LocateChange(experiment.sequence, experiment.lanes, {}, {}, search);
        // The shift makes 64 MiB, 67,108,864 bytes, against the 16'000 at which the same kind of
        // search fails above.
        const LocatedChange held = LocateChange(experiment.sequence, experiment.lanes, {}, {},
                                                Budgeted(search, uint64_t{64} << 20U));
        EXPECT_EQ(held.candidates, free.candidates);
        ASSERT_EQ(held.lanes.size(), free.lanes.size());
        for (std::size_t lane = 0; lane < free.lanes.size(); ++lane) {
            EXPECT_EQ(held.lanes[lane].explanations, free.lanes[lane].explanations) << lane;
        }
        // Equal results could both be empty or wrong, so the unbudgeted one must also contain the
        // place of the insertion, 12'345, with both ends of a stretch counted in.
        EXPECT_TRUE(
            std::any_of(free.candidates.begin(), free.candidates.end(), [](const Region& stretch) {
                return stretch.First <= 12'345 && 12'345 <= stretch.Last;
            }));
    }
}

}  // namespace
}  // namespace tessaly
