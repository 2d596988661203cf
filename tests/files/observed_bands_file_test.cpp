// SPDX-License-Identifier: GPL-3.0-or-later
// The observed-bands file: what the gel showed, written and read back.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "domain/error.h"
#include "files/observed_bands_file.h"
#include "support/temp_folder.h"

namespace tessaly {
namespace {

// Checks that a list of observed bands survives the way to its text form and back. Read feeds
// literal text to the stream reader, so the line rules can be tried without a file. The other
// tests go through the path-taking functions in a temporary folder, one comparing the written
// bytes and one the error for a missing file. A band carries the number of its line as well as its
// two texts, and comparing whole bands compares that number too.
std::vector<ObservedBand> Read(const std::string& text) {
    std::istringstream in(text);
    return ReadObservedBands(in);
}

TEST(ObservedBandsFileTest, ReadsOneBandALineByTheWrittenLineRule) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<ObservedBand> bands;
    };
    // Lines end at CR LF and fields at a tab. With a lone LF the text runs on, so the size becomes
    // "1911\nAvaI" and 1798 is a third field that is dropped. The literal with byte 26 is split in
    // two because the A of AvaI is a hex digit and would otherwise join the escape.
    const std::vector<Case> cases = {
        {"header, then bands",
         "Enzyme\tObserved Size\r\nDraI\t1911\r\nAvaI\t1798",
         {{"DraI", "1911", 2}, {"AvaI", "1798", 3}}},
        {"no header: the first line is a band", "DraI\t1911\r\n", {{"DraI", "1911", 1}}},
        {"empty lines are passed over but counted",
         "Enzyme\tObserved Size\r\n\r\n\r\nDraI\t1911\r\n",
         {{"DraI", "1911", 4}}},
        {"texts stand as written; a third field is not read",
         "drai\t 0x10 \tnote\r\n",
         {{"drai", " 0x10 ", 1}}},
        {"a line without a tab has an empty size", "DraI\r\n", {{"DraI", "", 1}}},
        {"LF alone ends no line", "DraI\t1911\nAvaI\t1798\r\n", {{"DraI", "1911\nAvaI", 1}}},
        {"byte 26 ends the file",
         "DraI\t1911\r\n\x1a"
         "AvaI\t1798\r\n",
         {{"DraI", "1911", 1}}},
        {"a header later on is a band",
         "DraI\t1911\r\nEnzyme\tObserved Size\r\n",
         {{"DraI", "1911", 1}, {"Enzyme", "Observed Size", 2}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read(c.text), c.bands) << c.what;
    }
}

TEST(ObservedBandsFileTest, WhatIsSavedReadsBackBandForBand) {
    testing::TempFolder folder;
    const std::string path = folder.File("MUTANT.GEL");
    // The line numbers are 0 because the writer puts none in the file; the reader assigns them.
    const std::vector<ObservedBand> bands = {
        {"DraI", "1911", 0}, {"DraI", "3012", 0}, {"SspI", "1227", 0}};
    WriteObservedBandsFile(path, bands);
    EXPECT_EQ(testing::ReadBytes(path),
              "Enzyme\tObserved Size\r\nDraI\t1911\r\nDraI\t3012\r\nSspI\t1227\r\n");
    const std::vector<ObservedBand> read = ReadObservedBandsFile(path);
    ASSERT_EQ(read.size(), bands.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].enzyme, bands[i].enzyme);
        EXPECT_EQ(read[i].size, bands[i].size);
        EXPECT_EQ(read[i].line, i + 2);
    }
}

TEST(ObservedBandsFileTest, AMissingFileIsAFileErrorNamingIt) {
    testing::TempFolder folder;
    const std::string path = folder.File("NONE.GEL");
    try {
        ReadObservedBandsFile(path);
        // Without this line a read that throws nothing would let the test pass.
        ADD_FAILURE() << "read a missing file";
    } catch (const FileError& error) {
        EXPECT_EQ(error.Message(), "File not found");
        EXPECT_EQ(error.Path(), path);
        EXPECT_EQ(error.Operation(), FileOperation::Read);
    }
}

}  // namespace
}  // namespace tessaly
