// SPDX-License-Identifier: GPL-3.0-or-later
// Bands read off a gel, given to the checked entries whose lanes show them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/observed_bands.h"
#include "domain/parse_error.h"

namespace tessaly {
namespace {

ConditionsList Conditions() {
    ConditionsList list;
    list.entries = {{"DraI", "TTTAAA", "1700", "2000", true},
                    {"EcoRI", "GAATTC", "0", "0", false},
                    {"AvaI", "CYCGRG", "1700", "2000", true},
                    {"ecori", "GAATTC", "0", "0", true},
                    {"DRAI", "TTTAAA", "0", "0", true}};
    return list;
}

TEST(MatchObservedBandsTest, EachBandGoesToTheFirstCheckedEntryOfItsNameInListOrder) {
    const std::vector<ObservedBand> bands = {{"avai", "1798", 2},
                                             {"DraI", "1911", 3},
                                             {"ECORI", "$10", 4},
                                             {"drai", " 1148", 5},
                                             {"AvaI", "3125", 6}};
    const std::vector<ObservedLane> expected = {
        {0, {1911, 1148}},  // DraI: the first checked entry of the name, not DRAI
        {2, {1798, 3125}},  // AvaI, in the file's order
        {3, {16}},          // the unchecked EcoRI takes no band; the checked ecori does
    };
    EXPECT_EQ(MatchObservedBands(bands, Conditions(), "g.GEL"), expected);
    // No band, no lane read.
    EXPECT_TRUE(MatchObservedBands({}, Conditions(), "g.GEL").empty());
}

TEST(MatchObservedBandsTest, ABandThatFitsNoCheckedEntryNamesItsFileAndLine) {
    struct Case {
        ObservedBand band;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{"BamHI", "500", 7},
         "Cannot read file g.GEL: line 7 names 'BamHI', which is no checked entry"},
        {{"EcoRII", "500", 2},
         "Cannot read file g.GEL: line 2 names 'EcoRII', which is no checked entry"},
        {{"", "500", 3}, "Cannot read file g.GEL: line 3 names '', which is no checked entry"},
        {{"DraI", "1.9 kb", 4},
         "Cannot read file g.GEL: line 4: '1.9 kb' is not a valid integer value"},
        {{"DraI", "", 5}, "Cannot read file g.GEL: line 5: '' is not a valid integer value"},
    };
    ConditionsList conditions = Conditions();
    conditions.entries.erase(conditions.entries.begin() + 3);  // no checked ecori now
    for (const Case& c : cases) {
        try {
            MatchObservedBands({{"AvaI", "100", 1}, c.band}, conditions, "g.GEL");
            ADD_FAILURE() << c.message;
        } catch (const ParseError& error) {
            EXPECT_EQ(error.Message(), c.message);
            EXPECT_EQ(error.Path(), "g.GEL");
            EXPECT_EQ(error.Line(), c.band.line) << c.message;
        }
    }
}

}  // namespace
}  // namespace tessaly
