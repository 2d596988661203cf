// SPDX-License-Identifier: GPL-3.0-or-later
// Why a map is empty: the first checked entry after which the plain build
// of the entries so far has no region, and what that entry did.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "analysis/empty_map.h"
#include "support/oracles.h"

namespace tessaly {
namespace {

using Kind = EmptyMapCause::Kind;

// Pins the kind of cause as well as the index; the random test further down compares only the
// index, so a right entry with a wrong kind would show up here alone.
TEST(EmptyMapTest, NamesTheEntryAndWhatItDid) {
    // "G" at 20 and 50 of 100: fragments of 30 and 70. "C" at 10 and 60:
    // 50 and 50. "T" at 80 and 90: 10 and 90.
    const Sequence sequence = testing::MarkedSequence(
        100, {{20, 'G'}, {50, 'G'}, {10, 'C'}, {60, 'C'}, {80, 'T'}, {90, 'T'}});
    struct Case {
        const char* what;
        std::vector<EnzymeEntry> entries;
        std::optional<EmptyMapCause> cause;
    };
    // Windows leave out both their ends, so 29 to 31 keeps just the 30-base fragment and 0 to 0
    // can keep nothing. In the last case both of Cee's 50-base fragments pass and cover the whole
    // circle, so Gee's 20..50 survives until Tee, at index 2, empties the map.
    const std::vector<Case> cases = {
        {"a map with regions", {{"Gee", "G", "25", "35", true}}, std::nullopt},
        {"nothing checked", {{"Gee", "T", "25", "35", false}}, std::nullopt},
        {"no site",
         {{"Gee", "G", "0", "200", true}, {"Ay", "GG", "0", "200", true}},
         EmptyMapCause{1, Kind::NoSite}},
        {"lower case", {{"Gee", "g", "0", "200", true}}, EmptyMapCause{0, Kind::LowerCaseSite}},
        {"a window of 0 and 0",
         {{"Gee", "G", "0", "0", true}},
         EmptyMapCause{0, Kind::NoPassingFragment}},
        {"an unchecked entry is passed over",
         {{"Tee", "T", "0", "200", false},
          {"Gee", "G", "29", "31", true},
          {"Cee", "C", "49", "51", true}},
         std::nullopt},
        // Gee and Cee keep 20..50; Tee's 80..90 misses it.
        {"fragments that miss the map so far",
         {{"Gee", "G", "29", "31", true},
          {"Cee", "C", "49", "51", true},
          {"Tee", "T", "9", "11", true}},
         EmptyMapCause{2, Kind::MissesTheOthers}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WhyTheMapIsEmpty(sequence, {c.entries, 0}, {}), c.cause) << c.what;
    }
}

TEST(EmptyMapTest, TheCauseIsTheFirstEntryAfterWhichThePlainBuildIsEmpty) {
    std::mt19937 random(8);
    for (int round = 0; round < 1500; ++round) {
        const Sequence sequence = testing::RandomBases(random, 5 + random() % 60);
        const DigestOptions digest = testing::kEveryDigest[random() % 4];
        const ConditionsList conditions =
            testing::RandomConditions(random, testing::kShortSites, 4, 30);
        std::optional<std::size_t> first;
        ConditionsList prefix;
        // The prefix takes unchecked entries too, so it stays the list exactly as far as i, but
        // only a checked entry can become the cause. The loop ends at the first hit, because later
        // entries must not replace it.
        for (std::size_t i = 0; i < conditions.entries.size() && !first; ++i) {
            prefix.entries.push_back(conditions.entries[i]);
            if (conditions.entries[i].checked &&
                testing::PlainBuildRegions(sequence, prefix, digest).empty()) {
                first = i;
            }
        }
        const auto cause = WhyTheMapIsEmpty(sequence, conditions, digest);
        // Has to stop the test on a mismatch: once both sides agree, an engaged cause means that
        // first is engaged as well and can be dereferenced below.
        ASSERT_EQ(cause.has_value(), first.has_value()) << "round " << round;
        if (cause) {
            EXPECT_EQ(cause->entryIndex, *first) << "round " << round;
        }
    }
}

}  // namespace
}  // namespace tessaly
