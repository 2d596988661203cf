// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/enzyme_list_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "domain/error.h"
#include "support/temp_folder.h"

namespace tessaly {
namespace {

// Name and site of every entry, which must all be unchecked with sizes "0".
std::vector<std::pair<std::string, std::string>> Pairs(const std::vector<EnzymeEntry>& entries) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& entry : entries) {
        // These checks do not stop the helper, so a wrong entry is reported and the pairs are
        // still returned for comparison.
        EXPECT_EQ(entry.minSize, "0");
        EXPECT_EQ(entry.maxSize, "0");
        EXPECT_FALSE(entry.checked);
        pairs.emplace_back(entry.name, entry.site);
    }
    return pairs;
}

TEST(ReadEnzymesTest, LinesPairUpAndTheEndIsTestedAfterEachPair) {
    using Pairs_ = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        std::string bytes;
        Pairs_ entries;
    };
    // Because the end is tested only after a whole pair, an empty file still gives one empty
    // entry, and a name without a site gets an empty one. A closing CR LF after a site adds
    // nothing, but a second one starts another empty pair. Byte 26 ends the text in the middle of
    // a pair: C is kept with no site, and D and E are not read.
    const std::vector<Case> cases = {
        {"EcoRI\r\nGAATTC\r\nBamHI\r\nGGATCC", {{"EcoRI", "GAATTC"}, {"BamHI", "GGATCC"}}},
        {"EcoRI\r\nGAATTC\r\n", {{"EcoRI", "GAATTC"}}},
        {"", {{"", ""}}},
        {"A\r\nB\r\nC", {{"A", "B"}, {"C", ""}}},
        {"A\r\nB\r\n\r\n", {{"A", "B"}, {"", ""}}},
        {"A\nB\nC\nD\n", {{"A\nB\nC\nD\n", ""}}},
        {" Eco RI \r\ngaattc ", {{" Eco RI ", "gaattc "}}},
        {"A\r\nB\r\nC\x1A\r\nD\r\nE\r\n", {{"A", "B"}, {"C", ""}}},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.bytes);
        std::vector<EnzymeEntry> entries;
        ReadEnzymes(in, entries);
        EXPECT_EQ(Pairs(entries), c.entries) << "bytes: " << c.bytes;
    }
}

TEST(ReadEnzymeListTest, ReplacesTheChooserListOrLeavesItWhenTheFileCannotBeOpened) {
    testing::TempFolder folder;
    // The sort column is 1 rather than 0, so that the last check can tell a kept column from one
    // set back to its default.
    ConditionsList chooser{{{"Old", "AAA", "0", "0", true}}, 1};
    const auto before = chooser.entries;
    EXPECT_THROW(ReadEnzymeList(folder.File("missing.TXT"), chooser), FileError);
    EXPECT_EQ(chooser.entries, before);

    ReadEnzymeList(folder.Write("list.TXT", "AatII\r\nGACGTC\r\nAccI\r\nGTMKAC\r\n"), chooser);
    EXPECT_EQ(Pairs(chooser.entries), (std::vector<std::pair<std::string, std::string>>{
                                          {"AatII", "GACGTC"}, {"AccI", "GTMKAC"}}));
    EXPECT_EQ(chooser.sortColumn, 1);
}

// A stream that gives some bytes and then fails, as a disk error would.
class FailingBuffer : public std::streambuf {
  public:
    explicit FailingBuffer(std::string bytes) : bytes_(std::move(bytes)) {
        // The read area points into bytes_, so the member has to be filled before this call and
        // must not change while the buffer is read.
        setg(bytes_.data(), bytes_.data(), bytes_.data() + bytes_.size());
    }

  protected:
    // Called once the bytes given to setg are used up. Throwing, rather than returning end of
    // file, is what sets a failed read apart from a short file. A stream's own input functions
    // catch such an exception and only set badbit unless told to rethrow, so ReadEnzymes has to
    // let it through.
    int_type underflow() override { throw FileError(5, "I/O error 5"); }

  private:
    std::string bytes_;
};

TEST(ReadEnzymesTest, AFailedReadKeepsThePairsCompletedBeforeIt) {
    // The bytes run out while D is being read as the site of C. At a true end of file C would be
    // kept as an entry; here only A and B, completed earlier, remain.
    FailingBuffer buffer("A\r\nB\r\nC\r\nD");
    std::istream in(&buffer);
    std::vector<EnzymeEntry> entries;
    EXPECT_THROW(ReadEnzymes(in, entries), FileError);
    EXPECT_EQ(Pairs(entries), (std::vector<std::pair<std::string, std::string>>{{"A", "B"}}));
}

}  // namespace
}  // namespace tessaly
