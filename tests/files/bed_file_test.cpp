// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/bed_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace tessaly {
namespace {

TEST(BedFileTest, NamesTheSequenceAfterItsFile) {
    // The folder and the last extension go, a leading dot starts no extension, blanks and tabs
    // become underscores, and a path without a file name gives "sequence".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/data/SEQ/PBAD30.SEQ", "PBAD30"},      {"pBAD30", "pBAD30"},
        {"plasmid.v2.fa", "plasmid.v2"},         {".hidden", ".hidden"},
        {"/data/my seq\tone.SEQ", "my_seq_one"}, {"/data/", "sequence"},
    };
    for (const auto& [path, name] : cases) {
        EXPECT_EQ(BedSequenceName(path), name) << path;
    }
}

TEST(BedFileTest, CountsFromZeroWithTheEndExcluded) {
    std::ostringstream out;
    WriteBed(out, "pBAD30", {{1, 1}, {2308, 2847}, {2847, 3074}});
    // Site 2308 to 2847 becomes 2307 to 2847: 540 bases either way. The last column numbers the
    // rows.
    EXPECT_EQ(out.str(), "pBAD30\t0\t1\t1\npBAD30\t2307\t2847\t2\npBAD30\t2846\t3074\t3\n");
}

}  // namespace
}  // namespace tessaly
