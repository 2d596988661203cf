// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/text_rules.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {
namespace {

// Checks how raw bytes are cut into lines, how lines are cut into fields and how blanks are
// trimmed, with tables that set each input beside its expected pieces. The line reader is drained
// by asking for the end before each read, because a read at the end gives an empty text that looks
// like an empty line. The lines gathered this way are also held against two other line rules on
// the same texts. Results that come as views are copied into strings before they are compared.
std::vector<std::string> AllLines(const std::string& bytes) {
    std::istringstream in(bytes);
    LineReader reader(in);
    std::vector<std::string> lines;
    while (!reader.AtEnd()) {
        lines.push_back(reader.ReadLine());
    }
    return lines;
}

TEST(LineReaderTest, CarriageReturnEndsALineAndByte26EndsTheFile) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    // A line end at the very end of the bytes opens no further line: "one\r\n\r\n" is "one" and
    // one empty line. In "\r\r\n" the first CR ends a line by itself and the CR LF ends a second.
    const std::vector<Case> cases = {
        {"", {}},
        {"one", {"one"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\rtwo", {"one", "two"}},
        {"one\n\ntwo\n", {"one\n\ntwo\n"}},  // a lone LF is an ordinary character
        {"one\r\n\r\n", {"one", ""}},
        {"\r\r\n", {"", ""}},
        {"one\r\n\ntwo", {"one", "\ntwo"}},  // only one LF belongs to the line end
        {"one\x1Atwo\r\n", {"one"}},
        {"\x1A", {}},
        {std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},
        {"\xFF\xFE\r\n", {"\xFF\xFE"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AllLines(c.bytes), c.lines);
    }
}

TEST(LineReaderTest, ReadingAtTheEndGivesTheEmptyText) {
    // What follows byte 26 is never given out, although the stream still holds it.
    std::istringstream in("last\x1Arest");
    LineReader reader(in);
    EXPECT_EQ(reader.ReadLine(), "last");
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.ReadLine(), "");
    EXPECT_EQ(reader.ReadLine(), "");
}

TEST(LineReaderTest, ALineHasNoLengthLimit) {
    const std::string line(20'000'000, 'G');
    const auto lines = AllLines(line + "\r\nnext");
    // Stops the test here if the count is wrong, since the lines are indexed next.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], line);
    EXPECT_EQ(lines[1], "next");
}

std::vector<std::string> Texts(const std::vector<std::string_view>& views) {
    return {views.begin(), views.end()};
}

TEST(LineRulesTest, EachRuleCutsTheSameTextItsOwnWay) {
    struct Case {
        std::string text;
        std::vector<std::string> written;
        std::vector<std::string> record;
        std::vector<std::string> catalogue;
    };
    using Lines = std::vector<std::string>;
    // In the record column LF ends a line and takes one CR before it along, a CR inside a line
    // stays, and byte 26 is ordinary. In the catalogue column CR, LF or the pair ends a line and
    // byte 26 ends the text. So "a\r\r\nb" is "a\r", "b" by the first and "a", "", "b" by the
    // second. The literals with byte 26 are split because a following b or c would be read as part
    // of the hex escape.
    const std::vector<Case> cases = {
        {"", {}, {}, {}},
        {"one", {"one"}, {"one"}, {"one"}},
        {"a\r\nb\r\n", {"a", "b"}, {"a", "b"}, {"a", "b"}},
        {"a\nb\n", {"a\nb\n"}, {"a", "b"}, {"a", "b"}},
        {"a\rb", {"a", "b"}, {"a\rb"}, {"a", "b"}},
        {"a\r", {"a"}, {"a"}, {"a"}},
        {"\n", {"\n"}, {""}, {""}},
        {"\r\n\r\n", {"", ""}, {"", ""}, {"", ""}},
        {"a\n\nb", {"a\n\nb"}, {"a", "", "b"}, {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}, {"a\r", "b"}, {"a", "", "b"}},
        {"a\x1A"
         "b\r\nc",
         {"a"},
         {"a\x1A"
          "b",
          "c"},
         {"a"}},
        {"\x1A", Lines{}, {"\x1A"}, Lines{}},
        {std::string("a\0b\nc", 5),
         {std::string("a\0b\nc", 5)},
         {std::string("a\0b", 3), "c"},
         {std::string("a\0b", 3), "c"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AllLines(c.text), c.written) << ::testing::PrintToString(c.text);
        EXPECT_EQ(Texts(RecordLines(c.text)), c.record) << ::testing::PrintToString(c.text);
        EXPECT_EQ(Texts(CatalogueLines(c.text)), c.catalogue) << ::testing::PrintToString(c.text);
    }
}

TEST(TrimmedTest, TakesTheBlanksOffBothEndsOnly) {
    struct Case {
        std::string text;
        std::string blanks;
        std::string trimmed;
    };
    // The blanks are a set the caller chooses: with space, tab, CR and LF alone, a vertical tab or
    // form feed at the ends stays.
    const std::vector<Case> cases = {
        {"", std::string(kBlanks), ""},
        {" \t\v\f\r\n", std::string(kBlanks), ""},
        {"\f a b\t\v", std::string(kBlanks), "a b"},
        {"a \n b", std::string(kBlanks), "a \n b"},
        {"\vname\f", " \t\r\n", "\vname\f"},
        {" \tname\r\n", " \t\r\n", "name"},
        {"\xA0x\xA0", std::string(kBlanks), "\xA0x\xA0"},  // no byte above ASCII is a blank
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Trimmed(c.text, c.blanks), c.trimmed) << ::testing::PrintToString(c.text);
    }
    EXPECT_EQ(Trimmed(" x "), "x");
}

TEST(SplitFieldsTest, KeepsOrDropsTheEmptyFields) {
    struct Case {
        std::string text;
        std::string separators;
        std::vector<std::string> kept;
        std::vector<std::string> dropped;
    };
    // Each character of the separators cuts by itself, and kept fields number one more than the
    // cuts. " a \t b" has four cuts and so five fields, three of them empty. The empty text is one
    // empty field when kept and none when dropped.
    const std::vector<Case> cases = {
        {"", "\t", {""}, {}},
        {"a", "\t", {"a"}, {"a"}},
        {"a\t\tc", "\t", {"a", "", "c"}, {"a", "c"}},
        {"\ta\t", "\t", {"", "a", ""}, {"a"}},
        {";", ";", {"", ""}, {}},
        {" a \t b", " \t", {"", "a", "", "", "b"}, {"a", "b"}},
        {"a b\tc", " ", {"a", "b\tc"}, {"a", "b\tc"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Texts(SplitFields(c.text, c.separators, EmptyFields::Kept)), c.kept)
            << ::testing::PrintToString(c.text);
        EXPECT_EQ(Texts(SplitFields(c.text, c.separators, EmptyFields::Dropped)), c.dropped)
            << ::testing::PrintToString(c.text);
    }
}

TEST(SplitFieldsTest, NextFieldTakesThemOneByOneThenGivesEmptyTexts) {
    std::string_view line = "a;b,;c";
    EXPECT_EQ(NextField(line, ";,"), "a");
    EXPECT_EQ(NextField(line, ";,"), "b");
    // The comma and the semicolon stand side by side, so the field between them is empty.
    EXPECT_EQ(NextField(line, ";,"), "");
    EXPECT_EQ(line, "c");
    EXPECT_EQ(NextField(line, ";,"), "c");
    EXPECT_TRUE(line.empty());
    // An empty result alone does not tell an empty field from a used-up line: the third call gave
    // the same text while "c" was still to come.
    EXPECT_EQ(NextField(line, ";,"), "");
}

}  // namespace
}  // namespace tessaly
