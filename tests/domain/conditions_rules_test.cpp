// SPDX-License-Identifier: GPL-3.0-or-later
#include "domain/conditions_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/error.h"

namespace tessaly {
namespace {

// Checks the rules that order, mark, remove and add entries of a conditions list. This helper
// keeps the sizes as text, and its default of "0" is a valid number, so lists made from names
// alone can also be ordered by size. The list operations change the list they are given, so the
// table tests build or copy a fresh one for each case and then compare names or marks.
EnzymeEntry Entry(std::string name, std::string site = "", std::string min = "0",
                  std::string max = "0", bool checked = false) {
    return {std::move(name), std::move(site), std::move(min), std::move(max), checked};
}

std::vector<std::string> Names(const ConditionsList& list) {
    std::vector<std::string> names;
    for (const auto& entry : list.entries) {
        names.push_back(entry.name);
    }
    return names;
}

TEST(CompareEntriesTest, TextsByUnsignedBytesAndSizesAsNumbers) {
    struct Case {
        int column;
        EnzymeEntry first;
        EnzymeEntry second;
        int result;
    };
    // Columns 0 and 1 compare as text, so '10' comes before '9'. Columns 2 and 3 compare as
    // numbers, so 10 comes after 9 and $10 equals 16.
    const std::vector<Case> cases = {
        {0, Entry("Zeta"), Entry("alpha"), -1},  // every capital before every small letter
        {0, Entry("Eco"), Entry("EcoRI"), -1},
        {0, Entry("EcoRI"), Entry("EcoRI"), 0},
        {0, Entry("\xE9"), Entry("z"), 1},  // bytes above 127 are not negative
        {1, Entry("a", "10"), Entry("b", "9"), -1},
        {2, Entry("a", "", "10"), Entry("b", "", "9"), 1},
        {2, Entry("a", "", "$10"), Entry("b", "", "16"), 0},
        {3, Entry("a", "", "0", "-1"), Entry("b", "", "0", "1"), -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareEntries(c.column, c.first, c.second), c.result)
            << c.first.name << " vs " << c.second.name << " on column " << c.column;
    }
}

TEST(OrderByColumnTest, SortsTheListItselfAndReportsWhereEachEntryCameFrom) {
    ConditionsList list{{Entry("b", "10", "10", "1", true), Entry("c", "9", "9", "2"),
                         Entry("a", "100", "100", "3", true)},
                        0};
    // The result gives the old index for each new row: sizes 10, 9, 100 order as 9, 10, 100, which
    // came from rows 1, 0, 2.
    EXPECT_EQ(OrderByColumn(list, 2), (std::vector<std::size_t>{1, 0, 2}));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_EQ(list.sortColumn, 2);
    EXPECT_TRUE(list.entries[1].checked);  // check marks stay with their entries

    // The site column is text, so the order is 10, 100, 9, where numbers would give 9, 10, 100.
    OrderByColumn(list, 1);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"b", "a", "c"}));
    OrderByColumn(list, 1);  // ordering again does not reverse
    EXPECT_EQ(Names(list), (std::vector<std::string>{"b", "a", "c"}));
    OrderByColumn(list, 0);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(list.sortColumn, 0);
}

// The empty maximum of b makes the size order throw. The entries stay untouched after that, but
// the old sort column is gone: it has already become 3.
TEST(OrderByColumnTest, ABadSizeFailsBeforeAnythingMoves) {
    ConditionsList list{
        {Entry("c", "", "0", "5"), Entry("b", "", "0", ""), Entry("a", "", "0", "1")}, 1};
    const auto before = list.entries;
    try {
        OrderByColumn(list, 3);
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()), "'' is not a valid integer value");
    }
    EXPECT_EQ(list.entries, before);
    EXPECT_EQ(list.sortColumn, 3);  // recorded before the sizes were read
    OrderByColumn(list, 0);         // the names still order
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b", "c"}));
}

// Neither size of the one entry is a number, '' and 'x', so columns 2 and 3 would throw if a lone
// entry's sizes were read. The sort column is still recorded, even for an empty list.
TEST(OrderByColumnTest, AListOfFewerThanTwoEntriesComparesNothingAndCannotFail) {
    for (int column = 0; column < kColumnCount; ++column) {
        ConditionsList one{{Entry("a", "", "", "x")}, 0};
        EXPECT_EQ(OrderByColumn(one, column), std::vector<std::size_t>{0}) << column;
        EXPECT_EQ(one.sortColumn, column);
        EXPECT_EQ(Names(one), std::vector<std::string>{"a"});
        ConditionsList none{{}, 0};
        EXPECT_TRUE(OrderByColumn(none, column).empty());
        EXPECT_EQ(none.sortColumn, column);
    }
}

// One unchecked entry is enough to check them all, so true, false, true becomes all true; marks
// are cleared only when every one is set.
TEST(ToggleAllChecksTest, ChecksAllUnlessAllAreChecked) {
    struct Case {
        std::vector<bool> before;
        std::vector<bool> after;
    };
    const std::vector<Case> cases = {
        {{true, true}, {false, false}},
        {{true, false, true}, {true, true, true}},
        {{false}, {true}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        ConditionsList list;
        for (bool checked : c.before) {
            list.entries.push_back(Entry("e", "", "0", "0", checked));
        }
        ToggleAllChecks(list);
        std::vector<bool> after;
        for (const auto& entry : list.entries) {
            after.push_back(entry.checked);
        }
        EXPECT_EQ(after, c.after);
    }
}

// The flags run parallel to the entries. If every flagged entry is checked they are all cleared,
// otherwise all are set, and the rest keep their marks. With marks false, true, true and flags on
// the first two, the unchecked first one makes both true.
TEST(ToggleChecksAmongTest, TogglesTheFlaggedEntriesAloneByTheirOwnMarks) {
    struct Case {
        std::vector<bool> before;
        std::vector<bool> among;
        std::vector<bool> after;
    };
    const std::vector<Case> cases = {
        // An unchecked entry left out does not make the others checked.
        {{true, false, true}, {true, false, true}, {false, false, false}},
        {{false, true, true}, {true, true, false}, {true, true, true}},
        {{false, false}, {false, false}, {false, false}},
        {{true, false}, {true, true}, {true, true}},
        {{}, {}, {}},
    };
    for (const auto& c : cases) {
        ConditionsList list;
        for (bool checked : c.before) {
            list.entries.push_back(Entry("e", "", "0", "0", checked));
        }
        ToggleChecksAmong(list, c.among);
        std::vector<bool> after;
        for (const auto& entry : list.entries) {
            after.push_back(entry.checked);
        }
        EXPECT_EQ(after, c.after);
    }
}

// Flags are matched to rows by index. Rows 1 and 2 go together although only c is checked, and the
// rows left keep their order.
TEST(DeleteSelectedEntriesTest, RemovesSelectedRowsWhateverTheirCheckMarks) {
    const ConditionsList start{
        {Entry("a", "", "0", "0", true), Entry("b"), Entry("c", "", "0", "0", true), Entry("d")},
        0};
    struct Case {
        std::vector<bool> selected;
        std::vector<std::string> left;
    };
    const std::vector<Case> cases = {
        {{false, false, false, false}, {"a", "b", "c", "d"}},
        {{false, true, true, false}, {"a", "d"}},
        {{true, true, true, true}, {}},
    };
    for (const auto& c : cases) {
        ConditionsList list = start;
        DeleteSelectedEntries(list, c.selected);
        EXPECT_EQ(Names(list), c.left);
    }
}

// Names are compared whole: EcoRI matches the ECORI already listed, which keeps its sizes 5 and 9,
// while Eco is new. HindIII, added a moment earlier, also counts as present, so hindiii with site
// X is dropped. New entries arrive unchecked.
TEST(AddChosenEntriesTest, AppendsCheckedNamesNotYetPresentIgnoringCase) {
    ConditionsList conditions{{Entry("ECORI", "GAATTC", "5", "9", true)}, 0};
    const ConditionsList chooser{
        {Entry("EcoRI", "GAATTC", "0", "0", true), Entry("Eco", "GAATT", "0", "0", true),
         Entry("BamHI", "GGATCC", "0", "0", false), Entry("HindIII", "AAGCTT", "0", "0", true),
         Entry("hindiii", "X", "0", "0", true)},
        0};
    AddChosenEntries(chooser, conditions);
    const std::vector<EnzymeEntry> expected = {Entry("ECORI", "GAATTC", "5", "9", true),
                                               Entry("Eco", "GAATT"), Entry("HindIII", "AAGCTT")};
    EXPECT_EQ(conditions.entries, expected);
    EXPECT_TRUE(chooser.entries[0].checked);  // the chooser keeps its marks

    AddChosenEntries(ConditionsList{}, conditions);  // nothing checked adds nothing
    EXPECT_EQ(conditions.entries, expected);
}

}  // namespace
}  // namespace tessaly
