// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/conditions_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "domain/error.h"
#include "support/temp_folder.h"

namespace tessaly {
namespace {

using testing::ReadBytes;
using testing::TempFolder;

// The header line is part of the file format: five titles parted by tabs and closed by CR LF.
// Reading needs no special case for it, since its first field is Usage, which is neither Yes nor
// No.
const std::string kHeader = "Usage\tEnzyme\tSite\tMin. Size\tMax. Size\r\n";

std::vector<EnzymeEntry> Read(const std::string& bytes) {
    std::istringstream in(bytes);
    return ReadConditions(in);
}

std::string Written(const ConditionsList& list) {
    std::ostringstream out;
    WriteConditions(out, list);
    return out.str();
}

// NextField shortens the view it is given, so repeated calls walk along the line. Two tabs side by
// side give an empty field, and a used-up line goes on giving empty texts, so a line with too few
// fields needs no length check.
TEST(NextFieldTest, TakesFieldsFromTheLeftThenGivesEmptyTexts) {
    std::string_view line = "a\t\tc";
    EXPECT_EQ(NextField(line), "a");
    EXPECT_EQ(NextField(line), "");
    EXPECT_EQ(NextField(line), "c");
    EXPECT_EQ(NextField(line), "");
    EXPECT_EQ(NextField(line), "");
}

TEST(ReadConditionsTest, OnlyLinesMarkedYesOrNoAreEntries) {
    struct Case {
        std::string name;
        std::string bytes;
        std::vector<EnzymeEntry> entries;
    };
    // A mark counts only when the whole first field is exactly Yes or No. Lines end at CR LF, so
    // with bare LF the fifth field runs on to the next tab and becomes D, LF, No. In the byte 26
    // case the hex escape stops at the N; a following letter from A to F would be read as part of
    // the escape.
    const std::vector<Case> cases = {
        {"header and two entries",
         kHeader + "Yes\tEcoRI\tGAATTC\t100\t2000\r\nNo\tBamHI\tGGATCC\t1\t2\r\n",
         {{"EcoRI", "GAATTC", "100", "2000", true}, {"BamHI", "GGATCC", "1", "2", false}}},
        {"no header", "No\tA\tB\tC\tD", {{"A", "B", "C", "D", false}}},
        {"empty file", "", {}},
        {"marks in other case or with blanks",
         "yes\tA\tB\tC\tD\r\nYes \tA\tB\tC\tD\r\n No\tA\tB\tC\tD\r\nNO\tA\r\n",
         {}},
        {"a mark alone", "Yes", {{"", "", "", "", true}}},
        {"more and fewer fields",
         "Yes\t1\t2\t3\t4\t5\t6\r\nNo\tx\ty\r\n",
         {{"1", "2", "3", "4", true}, {"x", "y", "", "", false}}},
        {"blank lines between",
         "\r\n\r\nYes\tA\tB\tC\tD\r\n\r\nNo\tE\tF\tG\tH\r\n\r\n",
         {{"A", "B", "C", "D", true}, {"E", "F", "G", "H", false}}},
        {"texts kept as they stand",
         "No\t Eco \tgaattc\tabc\t$10\r\n",
         {{" Eco ", "gaattc", "abc", "$10", false}}},
        {"LF line ends make one line", "Usage\tEnzyme\nYes\tA\tB\tC\tD\n", {}},
        {"LF line ends after a mark",
         "Yes\tA\tB\tC\tD\nNo\tE\tF\tG\tH\n",
         {{"A", "B", "C", "D\nNo", true}}},
        {"byte 26 ends the file",
         "Yes\tA\tB\tC\tD\r\n\x1ANo\tE\tF\tG\tH\r\n",
         {{"A", "B", "C", "D", true}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Read(c.bytes), c.entries) << c.name;
    }
}

TEST(WriteConditionsTest, WritesTheHeaderAndOneLinePerEntry) {
    EXPECT_EQ(Written(ConditionsList{}), kHeader);
    // Empty fields keep their tabs. BamHI has no site and no largest size, which gives two tabs
    // before the x and one more before the line end.
    const ConditionsList list{
        {{"EcoRI", "GAATTC", "100", "2000", true}, {"BamHI", "", "x", "", false}}, 0};
    EXPECT_EQ(Written(list), kHeader + "Yes\tEcoRI\tGAATTC\t100\t2000\r\nNo\tBamHI\t\tx\t\r\n");
}

TEST(ConditionsFileTest, SavingAndOpeningGivesBackTheSameList) {
    TempFolder folder;
    const std::string path = folder.File("c.RFL");
    // The third entry needs the explicit length 3, because a string built from the bare literal
    // would stop at the zero byte.
    const ConditionsList saved{{{"EcoRI", "GAATTC", "100", "2000", true},
                                {"EcoRI", "", "", "", false},
                                {std::string("N\0L", 3), "\xE9", "$10", "-1", true}},
                               0};
    WriteConditionsFile(path, saved);
    // The sort column starts at 2 while the saved list has 0, so the check below shows that
    // opening takes only the entries from the file and keeps the column of the list it fills.
    ConditionsList opened{{}, 2};
    ReadConditionsFile(path, opened);
    EXPECT_EQ(opened.entries, saved.entries);
    EXPECT_EQ(opened.sortColumn, 2);
}

TEST(ConditionsFileTest, ATabInsideANameShiftsTheFieldsOnReading) {
    // A tab in a name is written unescaped. The line has six fields, No, Eco, RI, GAATTC, 1 and 2;
    // reading takes four after the mark, so the last size is dropped.
    const ConditionsList list{{{"Eco\tRI", "GAATTC", "1", "2", false}}, 0};
    EXPECT_EQ(Read(Written(list)), (std::vector<EnzymeEntry>{{"Eco", "RI", "GAATTC", "1", false}}));
}

TEST(ConditionsFileTest, AFileThatCannotBeOpenedLeavesTheListAsItWas) {
    TempFolder folder;
    const ConditionsList before{{{"Unsaved", "GAATTC", "1", "2", true}}, 3};
    struct Case {
        std::string path;
        std::string message;
    };
    const std::vector<Case> cases = {
        {folder.File("missing.RFL"), "File not found"},
        {folder.File("no-folder/c.RFL"), "Invalid filename"},
        {folder.Path().string(), "File access denied"},
    };
    for (const auto& c : cases) {
        ConditionsList list = before;
        try {
            ReadConditionsFile(c.path, list);
            // FAIL returns from the test, so the checks on the list below run only after an error
            // was thrown.
            FAIL() << "no error for " << c.path;
        } catch (const FileError& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.path;
        }
        EXPECT_EQ(list.entries, before.entries);
        EXPECT_EQ(list.sortColumn, 3);
    }
}

TEST(ConditionsFileTest, SavingOverAFileReplacesItWithoutAsking) {
    TempFolder folder;
    // The old text has 41 bytes and the header 39, so writing in place without cutting the file
    // would leave two old bytes at the end.
    const std::string path = folder.Write("c.RFL", "old contents that are longer than the new");
    WriteConditionsFile(path, ConditionsList{});
    EXPECT_EQ(ReadBytes(path), kHeader);
}

}  // namespace
}  // namespace tessaly
