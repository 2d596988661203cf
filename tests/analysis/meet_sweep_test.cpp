// SPDX-License-Identifier: GPL-3.0-or-later
// The distinct map's sweep, entries taken together a stretch of positions at
// a time, against the same entries taken one after another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "analysis/meet_sweep.h"
#include "analysis/passing_fragments.h"
#include "analysis/region_builder.h"
#include "support/oracles.h"

namespace tessaly {
namespace {

// An entry's passing fragments in chain order, as the map gives them, from
// random cuts on a circle or a line of n positions and a random window.
std::vector<Region> RandomFragments(std::mt19937& random, int32_t n) {
    std::uniform_int_distribution<int32_t> position(1, n);
    std::vector<int64_t> cuts(random() % 400);
    for (int64_t& cut : cuts) {
        cut = position(random);
    }
    // Some cuts side by side, so that fragments of one position occur.
    if (!cuts.empty() && random() % 3 == 0) {
        cuts.push_back(std::min<int64_t>(cuts.front() + 1, n));
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    PositionTable table;
    table.entries = {static_cast<int64_t>(cuts.size())};
    table.entries.insert(table.entries.end(), cuts.begin(), cuts.end());
    if (!cuts.empty()) {
        table.entries.push_back(cuts.front() + n);
    }
    table.linear = random() % 4 == 0;
    const auto largest = static_cast<int32_t>(random() % static_cast<unsigned>(n)) + 2;
    const SizeWindow window{static_cast<int32_t>(random() % 3 == 0 ? -1 : largest / 8), largest};
    std::vector<Region> fragments;
    ForEachPassingFragment(table, n, window,
                           [&](const Region& fragment) { fragments.push_back(fragment); });
    return fragments;
}

RegionList RegionsOf(const MeetSweep& sweep) {
    RegionList regions;
    sweep.ForEachRegion([&](const Region& region) { regions.push_back(region); });
    return regions;
}

TEST(MeetSweepTest, EntriesTakenTogetherGiveWhatTheyGiveOneAfterAnother) {
    std::mt19937 random(1717);
    for (int round = 0; round < 40; ++round) {
        // Sequences of one stretch and of several, the last one partial.
        const auto n = static_cast<int32_t>(round % 4 == 0 ? 1 + random() % 5000
                                                           : 200'000 + random() % 400'000);
        std::vector<std::vector<Region>> entries(1 + random() % 12);
        std::vector<MeetSweep::FragmentRun> runs;
        MeetSweep oneAfterAnother(n);
        for (std::vector<Region>& fragments : entries) {
            fragments = RandomFragments(random, n);
            const bool twice = random() % 5 == 0;
            runs.push_back({fragments, twice});
            oneAfterAnother.Add(
                [&](auto visit) {
                    for (const Region& fragment : fragments) {
                        visit(fragment);
                    }
                },
                twice);
        }
        MeetSweep together(n);
        together.AddTogether(runs);
        const RegionList expected = RegionsOf(oneAfterAnother);
        ASSERT_EQ(RegionsOf(together), expected) << "round " << round << ", " << n << " positions";
        ASSERT_EQ(together.CountRegions(), expected.size());
    }
}

// A genome's worth of sparse entries: the map gathers their fragments and
// sweeps them together, group after group; a sweep that takes each entry's
// fragments as it comes is the plain map.
TEST(MeetSweepTest, TheDistinctMapOfManySparseEntriesIsTheirSweepOneAfterAnother) {
    std::mt19937 random(99);
    const Sequence sequence = testing::RandomBases(random, 700'000);
    const auto n = static_cast<int32_t>(sequence.size());
    // Long enough to be searched and swept on two threads, the sparse
    // entries gathered; four-base sites, each cutting some 2,700 times, all
    // gathered, and together more fragments than one group holds.
    const char* const sites[] = {"GATC", "GGCC", "CCGG", "AGCT", "TCGA", "GCGC",
                                 "ACGT", "CATG", "GTAC", "TTAA", "AATT", "CTAG"};
    // Most let every fragment through, so that the map keeps many regions;
    // no two windows alike, so that each entry is swept apart.
    ConditionsList conditions;
    for (int e = 0; e < 120; ++e) {
        const bool narrow = random() % 8 == 0;
        conditions.entries.push_back(
            {"E" + std::to_string(e), sites[random() % std::size(sites)],
             narrow ? std::to_string(random() % 40) : "-1",
             std::to_string(narrow ? 1000 + random() % 3000 : 1'000'000 + e), random() % 8 != 0});
    }
    MeetSweep plain(n);
    for (const EnzymeEntry& entry : conditions.entries) {
        if (entry.checked) {
            PositionTable table;
            FindSites(entry.site, sequence, table);
            plain.Add([&](auto visit) {
                ForEachPassingFragment(table, n, ReadSizeWindow(entry), visit);
            });
        }
    }
    const RegionList expected = RegionsOf(plain);
    ASSERT_GT(expected.size(), 1000u);
    EXPECT_EQ(BuildRegions(sequence, conditions, {.distinct = true}), expected);
}

}  // namespace
}  // namespace tessaly
