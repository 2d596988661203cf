// SPDX-License-Identifier: GPL-3.0-or-later
#include "domain/parse_error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaly {
namespace {

// Checks that each kind of reading failure yields a fixed text naming the file, and that the place
// of the failure can be read back from the error. The table pairs a built error with its text,
// line, record and position, and one loop compares them. A place that an error does not concern
// reads 0.
TEST(ParseErrorTest, EachTextNamesItsFileAndKeepsItsPlace) {
    struct Case {
        ParseError error;
        std::string message;
        std::size_t line;
        std::size_t record;
        std::size_t position;
    };
    const std::string path = "/data/p.gb";
    // A printable letter is quoted and other bytes become two hex digits, so a line feed is 0x0A.
    // The byte E9 is negative where char is signed and must still print as 0xE9. A missing record
    // reports the number asked for, 3, not the 1 held, and a count of one takes the singular.
    const std::vector<Case> cases = {
        {InvalidLineError(path, 7, "GenBank", "Unexpected end of input."),
         "Cannot read file /data/p.gb: line 7 is not valid GenBank (Unexpected end of input.)", 7,
         0, 0},
        {UnmappableLetterError(path, 2, 3, 'n'),
         "Cannot read file /data/p.gb: record 2 has 'n' at position 3; only A, C, G and T can be "
         "mapped",
         0, 2, 3},
        {UnmappableLetterError(path, 1, 9, '\n'),
         "Cannot read file /data/p.gb: record 1 has byte 0x0A at position 9; only A, C, G and T "
         "can be mapped",
         0, 1, 9},
        {UnmappableLetterError(path, 1, 1, '\xE9'),
         "Cannot read file /data/p.gb: record 1 has byte 0xE9 at position 1; only A, C, G and T "
         "can be mapped",
         0, 1, 1},
        {RecordTooLongError(path, 4), "Cannot read file /data/p.gb: record 4 is too long to map", 0,
         4, 0},
        {MissingRecordError(path, 1, 3), "Cannot read file /data/p.gb: it holds 1 record, not 3", 0,
         3, 0},
        {MissingRecordError(path, 2, 5), "Cannot read file /data/p.gb: it holds 2 records, not 5",
         0, 5, 0},
        {NoRecordError(path, "EMBL"), "Cannot read file /data/p.gb: it holds no EMBL record", 0, 0,
         0},
        {SequenceTooLargeError(path),
         "Cannot read file /data/p.gb: a sequence file must be smaller than 2147483648 bytes", 0, 0,
         0},
        {FormatNotBuiltError(path, "FASTA"),
         "Cannot read file /data/p.gb: this build of Tessaly reads no FASTA files (build it with "
         "g++ to read them)",
         0, 0, 0},
        {UnknownCatalogueError(path), "Cannot tell the format of catalogue /data/p.gb", 0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.Message(), c.message);
        // Both ways of reading the text must agree, so it does not matter which one a handler
        // prints.
        EXPECT_EQ(std::string(c.error.what()), c.message);
        EXPECT_EQ(c.error.Path(), path) << c.message;
        EXPECT_EQ(c.error.Line(), c.line) << c.message;
        EXPECT_EQ(c.error.Record(), c.record) << c.message;
        EXPECT_EQ(c.error.Position(), c.position) << c.message;
    }
}

TEST(ParseErrorTest, TheSequenceLoadersOwnTextsNameTheFile) {
    EXPECT_EQ(SequenceOpenError("in.SEQ").Message(), "Cannot open file in.SEQ");
    EXPECT_EQ(SequenceReadError("in.SEQ").Message(), "Cannot read file in.SEQ");
}

}  // namespace
}  // namespace tessaly
