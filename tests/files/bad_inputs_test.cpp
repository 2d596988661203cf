// SPDX-License-Identifier: GPL-3.0-or-later
// The same bad files handed to every reader of the tool: the catalogue
// reader, the conditions reader and the sequence loader. Each row is one
// kind of bad input, with what each reader makes of it; none may fail.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "domain/progress_sink.h"
#include "files/conditions_file.h"
#include "files/enzyme_list_file.h"
#include "files/sequence_loader.h"
#include "support/temp_folder.h"

namespace tessaly {
namespace {

using namespace std::string_literals;

// A field as a test reads it: control and high bytes as \xHH, a long field
// by its length only.
std::string Shown(const std::string& field) {
    if (field.size() > 40) {
        return "<" + std::to_string(field.size()) + " bytes>";
    }
    std::string shown;
    for (const unsigned char c : field) {
        if (c < 32 || c >= 127) {
            static const char kHex[] = "0123456789abcdef";
            shown += "\\x";
            shown += kHex[c >> 4];
            shown += kHex[c & 15];
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

std::string Shown(const std::vector<EnzymeEntry>& entries) {
    std::string shown;
    for (const EnzymeEntry& e : entries) {
        shown += "[" + Shown(e.name) + "|" + Shown(e.site) + "|" + Shown(e.minSize) + "|" +
                 Shown(e.maxSize) + (e.checked ? "|yes]" : "|no]");
    }
    return shown;
}

std::string AsCatalogue(const std::string& bytes) {
    std::istringstream in(bytes);
    std::vector<EnzymeEntry> entries;
    ReadEnzymes(in, entries);
    return Shown(entries);
}

std::string AsConditions(const std::string& bytes) {
    std::istringstream in(bytes);
    return Shown(ReadConditions(in));
}

std::string AsSequence(const std::string& bytes) {
    testing::TempFolder folder;
    Sequence sequence;
    NullProgressSink progress;
    LoadSequence(folder.Write("bad.SEQ", bytes), sequence, progress);
    return sequence.size() > 40 ? "<" + std::to_string(sequence.size()) + " letters>" : sequence;
}

TEST(BadInputsTest, EveryReaderTakesEveryBadFileWithoutFailing) {
    struct Case {
        const char* kind;
        std::string bytes;
        std::string catalogue;
        std::string conditions;
        std::string sequence;
    };
    const std::string huge(10'000'000, 'N');
    const std::vector<Case> cases = {
        {"well formed, for comparison", "EcoRI\r\nGAATTC\r\nYes\tX\tGG\t1\t2\r\n",
         "[EcoRI|GAATTC|0|0|no][Yes\\x09X\\x09GG\\x091\\x092||0|0|no]", "[X|GG|1|2|yes]",
         "CGAATTCGG"},
        // An empty file is one pair of empty lines to the catalogue reader.
        {"empty", "", "[||0|0|no]", "", ""},
        // A CR not followed by LF still ends the line; the LF after it then
        // starts the next line as an ordinary character.
        {"binary",
         "\x00\xff\x1b\x80"
         "a\rC\n\x01g\r\n\x7ft"s,
         "[\\x00\\xff\\x1b\\x80a|C\\x0a\\x01g|0|0|no][\\x7ft||0|0|no]", "", "ACGT"},
        {"a line of ten million bytes", "Yes\t" + huge + "\tGAATTC\t100\t200",
         "[<10000019 bytes>||0|0|no]", "[<10000000 bytes>|GAATTC|100|200|yes]", "GAATTC"},
        {"NUL bytes", "Yes\tEco\0RI\tGA\0ATTC\t1\0\t2"s,
         "[Yes\\x09Eco\\x00RI\\x09GA\\x00ATTC\\x091\\x00\\x092||0|0|no]",
         "[Eco\\x00RI|GA\\x00ATTC|1\\x00|2|yes]", "CGAATTC"},
        // LF alone ends no line: the whole file is one line.
        {"LF-only line ends", "EcoRI\nGAATTC\nYes\tX\tGG\t1\t2\n",
         "[EcoRI\\x0aGAATTC\\x0aYes\\x09X\\x09GG\\x091\\x092\\x0a||0|0|no]", "", "CGAATTCGG"},
        // Byte 26 ends a text file; the loader drops it like any other byte.
        {"byte 26 early", "Yes\tX\tGG\t1\t2\r\n\x1aYes\tY\tCC\t3\t4\r\n",
         "[Yes\\x09X\\x09GG\\x091\\x092||0|0|no]", "[X|GG|1|2|yes]", "GGCC"},
        // A tab in a name shifts the fields that follow it.
        {"a name with a tab", "Yes\tEco\tRI\tGAATTC\t1\t2\r\n",
         "[Yes\\x09Eco\\x09RI\\x09GAATTC\\x091\\x092||0|0|no]", "[Eco|RI|GAATTC|1|yes]", "CGAATTC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(AsCatalogue(c.bytes), c.catalogue);
        EXPECT_EQ(AsConditions(c.bytes), c.conditions);
        EXPECT_EQ(AsSequence(c.bytes), c.sequence);
    }
}

}  // namespace
}  // namespace tessaly
