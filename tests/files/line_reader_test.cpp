// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/line_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tessaly {
namespace {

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
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], line);
    EXPECT_EQ(lines[1], "next");
}

}  // namespace
}  // namespace tessaly
