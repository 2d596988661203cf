// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/panel_suggestion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "analysis/region_builder.h"
#include "domain/error.h"
#include "support/oracles.h"

namespace tessaly {
namespace {

using testing::MarkedSequence;

EnzymeEntry Listed(std::string name, std::string site) {
    return {std::move(name), std::move(site), "0", "0", false};
}

TEST(WindowAroundTest, TheFragmentAlwaysPassesStrictlyInside) {
    struct Case {
        int64_t size;
        int32_t tolerance;
        int64_t min, max;
    };
    const std::vector<Case> cases = {
        {30, 5000, 27, 33},     // 28.5 and 31.5
        {60, 5000, 56, 64},     // 57 and 63 exactly
        {100, 0, 99, 101},      // no tolerance: the size alone
        {1, 5000, -1, 3},       // 0.95 and 1.05
        {592, 2500, 576, 608},  // 577.2 and 606.8
        {1000, 100000, -1, 2001},
    };
    for (const Case& c : cases) {
        const SizeWindowText window = WindowAround(c.size, c.tolerance);
        EXPECT_EQ(window.min, c.min) << c.size;
        EXPECT_EQ(window.max, c.max) << c.size;
    }
}

TEST(CoveredPositionsTest, SharedAndRepeatedPositionsCountOnce) {
    EXPECT_EQ(CoveredPositions({}), 0);
    EXPECT_EQ(CoveredPositions({{10, 40}, {40, 40}, {40, 40}, {40, 70}}), 61);
    EXPECT_EQ(CoveredPositions({{1, 1}, {3, 4}}), 3);
}

// On 100 bases: "C" at 10, 40, 70; "G" at 30 and 90; "T" at 50 alone. The
// target 35..38 lies in C's (10, 40), G's (30, 90) and T's whole circle.
TEST(SuggestPanelTest, AWorkedPanelOnAHundredBases) {
    const Sequence sequence =
        MarkedSequence(100, {{10, 'C'}, {40, 'C'}, {70, 'C'}, {30, 'G'}, {90, 'G'}, {50, 'T'}});
    const std::vector<EnzymeEntry> catalogue = {Listed("Empty", ""), Listed("Absent", "GGG"),
                                                Listed("Cee", "C"), Listed("Gee", "G"),
                                                Listed("Tee", "T")};
    const PanelSuggestion panel = SuggestPanel(sequence, catalogue, {35, 38, 4, 5000});

    // Cee and Gee each leave 61 positions: the tie goes to Cee, the earlier.
    // Then Gee cuts the map to 30..70; Tee, whose window keeps the whole
    // circle in two pieces, makes it no smaller, so the panel stops.
    ASSERT_EQ(panel.steps.size(), 2u);
    EXPECT_EQ(panel.steps[0].entry, (EnzymeEntry{"Cee", "C", "27", "33", true}));
    EXPECT_EQ(panel.steps[0].fragment, (WholeFragment{10, 40, 30}));
    EXPECT_EQ(panel.steps[0].regionCount, 2u);
    EXPECT_EQ(panel.steps[0].coveredPositions, 61);
    EXPECT_EQ(panel.steps[1].entry, (EnzymeEntry{"Gee", "G", "56", "64", true}));
    EXPECT_EQ(panel.steps[1].fragment, (WholeFragment{30, 90, 60}));
    EXPECT_EQ(panel.steps[1].coveredPositions, 41);
    EXPECT_EQ(panel.map, (RegionList{{30, 40}, {40, 70}}));

    // At most one enzyme asked for.
    EXPECT_EQ(SuggestPanel(sequence, catalogue, {35, 38, 1, 5000}).steps.size(), 1u);
    // A target on the far side of T's only site lies in its closing fragment.
    const PanelSuggestion closing = SuggestPanel(sequence, {Listed("Tee", "T")}, {60, 95, 4, 0});
    EXPECT_TRUE(closing.steps.empty());  // the whole circle makes nothing smaller
}

TEST(SuggestPanelTest, ATargetOutsideTheSequenceIsAnError) {
    const Sequence sequence(50, 'A');
    for (const auto& [first, last] : {std::pair{0, 5}, {6, 5}, {10, 51}}) {
        try {
            SuggestPanel(sequence, {}, {first, last, 4, 5000});
            ADD_FAILURE() << first << ".." << last;
        } catch (const Error& error) {
            EXPECT_EQ(std::string(error.what()),
                      "The stretch " + std::to_string(first) + ".." + std::to_string(last) +
                          " does not lie inside the sequence of 50 bases");
        }
    }
}

// The fragment that holds first..last, found the long way round: every
// fragment in the order a build meets them, the first that holds it.
std::optional<int64_t> PlainHoldingSize(const std::string& site, const Sequence& sequence,
                                        int32_t first, int32_t last) {
    std::vector<int64_t> p = testing::PlainFindSites(site, sequence);
    if (p.empty()) {
        return std::nullopt;
    }
    const auto n = static_cast<int64_t>(sequence.size());
    p.push_back(p.front() + n);
    const int64_t closing = p[p.size() - 1] - p[p.size() - 2];
    if (last <= p.front()) {
        return closing;
    }
    for (std::size_t i = 0; i + 2 < p.size(); ++i) {
        if (p[i] <= first && last <= p[i + 1]) {
            return p[i + 1] - p[i];
        }
    }
    if (first >= p[p.size() - 2]) {
        return closing;
    }
    return std::nullopt;
}

bool MapHolds(const RegionList& map, int32_t first, int32_t last) {
    for (const Region& region : map) {
        if (region.First <= first && last <= region.Last) {
            return true;
        }
    }
    return false;
}

TEST(SuggestPanelTest, EveryStepIsTheBestChoiceKeepsTheTargetAndShrinksTheMap) {
    static constexpr const char* kSites[] = {"A", "C",   "GA",   "TC",  "NG", "ACG", "RY",
                                             "W", "CCC", "GATC", "TTA", "S",  "GG",  "AT"};
    std::mt19937 random(1507);
    std::uniform_int_distribution<std::size_t> length(20, 600);
    std::uniform_int_distribution<std::size_t> catalogueSize(1, 10);
    std::uniform_int_distribution<std::size_t> site(0, std::size(kSites) - 1);
    std::uniform_int_distribution<int32_t> tolerance(0, 20000);
    std::size_t steps = 0;
    for (int round = 0; round < 500; ++round) {
        const Sequence sequence = testing::RandomBases(random, length(random));
        const auto n = static_cast<int32_t>(sequence.size());
        std::vector<EnzymeEntry> catalogue;
        for (std::size_t i = catalogueSize(random); i > 0; --i) {
            catalogue.push_back(Listed("E" + std::to_string(i), kSites[site(random)]));
        }
        const int32_t first = std::uniform_int_distribution<int32_t>(1, n)(random);
        const int32_t last =
            std::uniform_int_distribution<int32_t>(first, std::min(n, first + 20))(random);
        const SuggestionRequest request{first, last, 4, tolerance(random)};
        const PanelSuggestion panel = SuggestPanel(sequence, catalogue, request);

        ConditionsList chosen;
        int64_t covered = n;
        for (const SuggestionStep& step : panel.steps) {
            // No other entry would have made a smaller map, nor an earlier one
            // as small.
            for (const EnzymeEntry& other : catalogue) {
                const auto size = PlainHoldingSize(other.site, sequence, first, last);
                const bool taken =
                    std::any_of(chosen.entries.begin(), chosen.entries.end(),
                                [&](const EnzymeEntry& e) { return e.name == other.name; });
                if (!size || taken || other.name == step.entry.name) {
                    continue;
                }
                const SizeWindowText window = WindowAround(*size, request.toleranceMillipercent);
                ConditionsList trial = chosen;
                trial.entries.push_back({other.name, other.site, std::to_string(window.min),
                                         std::to_string(window.max), true});
                const int64_t trialCovered =
                    CoveredPositions(testing::PlainBuildRegions(sequence, trial));
                ASSERT_GE(trialCovered, step.coveredPositions)
                    << "round " << round << " " << other.name;
            }
            chosen.entries.push_back(step.entry);
            const RegionList map = testing::Collapsed(testing::PlainBuildRegions(sequence, chosen));
            ASSERT_TRUE(MapHolds(map, first, last)) << "round " << round;
            ASSERT_LT(step.coveredPositions, covered) << "round " << round;
            ASSERT_EQ(step.coveredPositions, CoveredPositions(map)) << "round " << round;
            ASSERT_EQ(step.regionCount, map.size()) << "round " << round;
            covered = step.coveredPositions;
        }
        // Opening the panel as conditions and building the distinct map
        // gives the same map.
        ASSERT_EQ(BuildRegions(sequence, chosen, {.distinct = true}), panel.map)
            << "round " << round;
        steps += panel.steps.size();
    }
    // The rounds must reach panels of several steps to test anything.
    EXPECT_GT(steps, 500u);
}

}  // namespace
}  // namespace tessaly
