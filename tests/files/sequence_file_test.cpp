// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/sequence_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "analysis/region_builder.h"
#include "domain/error.h"
#include "files/record_header.h"
#include "files/sequence_formats.h"
#include "files/sequence_loader.h"
#include "support/temp_folder.h"

namespace tessaly {
namespace {

using ::testing::HasSubstr;
using testing::TempFolder;

// Follows a sequence file from its name to its bases: the name end picks the format, the header
// gives name and topology, feature locations become stretches, and whole files are then loaded.
// The loading tests share the RecordFileTest fixture and mostly go through LoadFile, which answers
// the record chooser with a fixed pick and keeps what the chooser was offered. kGenBank and
// kGenBankFeatures belong together, so a change to one needs the matching change in the other. The
// last test skips the disk and calls SplitRecords and TakeRecord on randomly damaged text.
TEST(SequenceFormatsTest, TheNameEndDecidesTheFormat) {
    // Letter case does not count, and the last name end decides, so p.fa.txt is raw. A dot in a
    // folder name is no name end, which folder.gb/plain checks. An unlisted end such as fastq
    // falls back to raw.
    const struct {
        const char* path;
        SequenceFormat format;
    } cases[] = {
        {"a/PBAD30.SEQ", SequenceFormat::Raw},  {"p.fa", SequenceFormat::Fasta},
        {"p.FASTA", SequenceFormat::Fasta},     {"p.fna", SequenceFormat::Fasta},
        {"p.Fas", SequenceFormat::Fasta},       {"p.ffn", SequenceFormat::Fasta},
        {"p.gb", SequenceFormat::GenBank},      {"p.GBK", SequenceFormat::GenBank},
        {"p.genbank", SequenceFormat::GenBank}, {"p.gbff", SequenceFormat::GenBank},
        {"p.embl", SequenceFormat::Embl},       {"p.EMB", SequenceFormat::Embl},
        {"p.fa.txt", SequenceFormat::Raw},      {"folder.gb/plain", SequenceFormat::Raw},
        {"noextension", SequenceFormat::Raw},   {"p.fastq", SequenceFormat::Raw},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatOfPath(c.path), c.format) << c.path;
    }
}

TEST(RecordHeaderTest, NamesAndTopologies) {
    // A topology word counts by its place, not by being present: a GenBank record named "linear"
    // stays unstated, and so does a FASTA title that says circular. The older EMBL ID line has no
    // topology field and is unstated as well.
    const struct {
        const char* header;
        SequenceFormat format;
        const char* name;
        Topology topology;
    } cases[] = {
        {"LOCUS       pBAD30    4917 bp    DNA     circular SYN 01-JAN-2000\n",
         SequenceFormat::GenBank, "pBAD30", Topology::Circular},
        {"LOCUS       pcr   500 bp    DNA     LINEAR   SYN\r\nDEFINITION  x.\r\n",
         SequenceFormat::GenBank, "pcr", Topology::Linear},
        {"LOCUS       linear   500 bp    DNA\n", SequenceFormat::GenBank, "linear",
         Topology::Unstated},
        {"ID   X56734; SV 1; circular; genomic DNA; STD; PLN; 1859 BP.\nXX\n", SequenceFormat::Embl,
         "X56734", Topology::Circular},
        {"ID   AB000263 standard; DNA; PRI; 368 BP.\n", SequenceFormat::Embl, "AB000263",
         Topology::Unstated},
        {"ID   L1; SV 1; linear; DNA; STD; SYN; 8 BP.\n", SequenceFormat::Embl, "L1",
         Topology::Linear},
        {"pBAD30 circular plasmid", SequenceFormat::Fasta, "pBAD30", Topology::Unstated},
        {"", SequenceFormat::Fasta, "", Topology::Unstated},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecordName(c.header, c.format), c.name) << c.header;
        EXPECT_EQ(RecordTopology(c.header, c.format), c.topology) << c.header;
    }
}

TEST(RecordHeaderTest, LocationsBecomeAscendingStretches) {
    // Strand and the < and > marks are dropped, and parts are sorted by position. In a sequence of
    // 3000, 2995..3 runs past the end and splits into 1..3 and 2995..3000. A part that lies in
    // another record (AB01:) is left out while the rest stays. A position beyond the end, as in
    // 1..3001, or one that is no number gives no stretch at all.
    const struct {
        const char* location;
        RegionList spans;
    } cases[] = {
        {"1163..2041", {{1163, 2041}}},
        {"complement(1163..2041)", {{1163, 2041}}},
        {"<1..>30", {{1, 30}}},
        {"join(80..90,10..20)", {{10, 20}, {80, 90}}},
        {"complement(join(2995..3000,1..3))", {{1, 3}, {2995, 3000}}},
        {"2995..3", {{1, 3}, {2995, 3000}}},  // across the origin
        {"42", {{42, 42}}},
        {"10^11", {{10, 11}}},
        {"join(AB01:1..5,7..9)", {{7, 9}}},
        {"join(1..5,\n  7..9)", {{1, 5}, {7, 9}}},
        {"1..3001", {}},
        {"x..9", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LocationSpans(c.location, 3000), c.spans) << c.location;
    }
}

// Three records with a task each: the first has a location and a note that wrap over lines, the
// second holds an N as its fifth letter, and the third shows that records after the bad one can
// still be taken. Tests rely on this order and on the count of three.
constexpr const char* kGenBank =
    "LOCUS       pTest                     20 bp    DNA     circular SYN 01-JAN-2000\n"
    "DEFINITION  A test plasmid.\n"
    "FEATURES             Location/Qualifiers\n"
    "     source          1..20\n"
    "     CDS             complement(join(18..20,\n"
    "                     1..3))\n"
    "                     /gene=\"araC\"\n"
    "                     /label=\"araC protein\"\n"
    "     misc_feature    5..9\n"
    "                     /note=\"a long note over\n"
    "                     two lines\"\n"
    "     promoter        11..12\n"
    "                     /product=\"p\"\n"
    "                     /note=\"n\"\n"
    "ORIGIN\n"
    "        1 gatcaaaaaa gatcaagatc\n"
    "//\n"
    "LOCUS       second                     8 bp    DNA     linear\n"
    "ORIGIN\n"
    "        1 acgtNcgt\n"
    "//\n"
    "LOCUS       third                     4 bp    DNA     linear\n"
    "ORIGIN\n"
    "        1 ttgg\n"
    "//\n";

// The second text is the feature's label. The CDS has both a gene and a label and the label wins;
// the promoter's product wins over its note; source has none of these and gets an empty text. A
// wrapped note is joined with one space, a wrapped location with none.
const std::vector<Feature> kGenBankFeatures{
    {"source", "", "1..20", {{1, 20}}},
    {"CDS", "araC protein", "complement(join(18..20,1..3))", {{1, 3}, {18, 20}}},
    {"misc_feature", "a long note over two lines", "5..9", {{5, 9}}},
    {"promoter", "p", "11..12", {{11, 12}}},
};

// Expects text whose lines end in LF alone; a CR LF already there would come out as CR CR LF.
std::string WithCrLf(const std::string& text) {
    std::string crlf;
    for (char c : text) {
        if (c == '\n') {
            crlf += '\r';
        }
        crlf += c;
    }
    return crlf;
}

// Loads a file, taking record `pick` (0-based) when asked, and keeps what
// the chooser was shown.
struct Load {
    Sequence sequence;
    SequenceFacts facts;
    // Stays empty when the loader takes a record without calling the chooser, as it does for a
    // file with one record.
    std::vector<RecordSummary> offered;
    bool taken = false;
};

// The pick is the chooser's whole answer: a number takes that record, and an empty optional would
// take none. Errors from the loader pass through to the test.
Load LoadFile(const std::string& path, std::optional<std::size_t> pick = 0) {
    Load load;
    NullProgressSink progress;
    load.taken = LoadSequenceFile(
        path,
        [&](const std::vector<RecordSummary>& records) {
            // Copied, because the list is examined after the load has returned.
            load.offered = records;
            return pick;
        },
        load.sequence, load.facts, progress);
    return load;
}

// Each test gets a fixture object of its own, and so a folder of its own, which lets tests reuse
// names such as p.gb.
class RecordFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, so a build without record formats
        // reports these tests as skipped, not failed.
        if (!ReadsRecordFormats()) {
            GTEST_SKIP() << "this build reads no record formats";
        }
    }
    TempFolder folder_;
};

TEST_F(RecordFileTest, GenBankGivesTheSequenceTopologyAndFeaturesWithEitherLineEnd) {
    for (const std::string& text : {std::string(kGenBank), WithCrLf(kGenBank)}) {
        const Load load = LoadFile(folder_.Write("p.gb", text));
        ASSERT_TRUE(load.taken);
        // The position numbers and blanks of the ORIGIN lines are gone and the letters are in
        // upper case.
        EXPECT_EQ(load.sequence, "GATCAAAAAAGATCAAGATC");
        EXPECT_EQ(load.facts.topology, Topology::Circular);
        EXPECT_EQ(load.facts.features, kGenBankFeatures);
        EXPECT_EQ(load.facts.recordName, "pTest");
        // Record numbers count from 1 while picks count from 0, so pick 0 is record 1.
        EXPECT_EQ(load.facts.recordNumber, 1u);
        EXPECT_EQ(load.facts.recordCount, 3u);
        ASSERT_EQ(load.offered.size(), 3u);
        EXPECT_EQ(load.offered[1].name, "second");
        // The second record is offered with its full length of 8 although it holds an N: letters
        // are judged when a record is taken, not when the list is made.
        EXPECT_EQ(load.offered[1].length, 8u);
    }
}

TEST_F(RecordFileTest, ABadLetterRefusesItsRecordOnlyAndNamesItsPlace) {
    const std::string path = folder_.Write("p.gb", kGenBank);
    try {
        // Pick 1 is record 2 in the message. Its letters are acgtNcgt, so the N stands at position
        // 5, counted from 1.
        LoadFile(path, 1);
        FAIL() << "the N was taken";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot read file " + path +
                      ": record 2 has 'N' at position 5; only A, C, G and T can be mapped");
    }
    // The same file again, now past the bad record, to show that the refusal covers one record and
    // not the file.
    const Load third = LoadFile(path, 2);
    EXPECT_EQ(third.sequence, "TTGG");
    EXPECT_EQ(third.facts.topology, Topology::Linear);
    EXPECT_EQ(third.facts.recordNumber, 3u);
}

TEST_F(RecordFileTest, AChooserThatTakesNothingLeavesTheSequenceAsItWas) {
    const std::string path = folder_.Write("p.fa", ">a\nACGT\n>b\nGG\n");
    // Both outputs start with recognisable values, so that clearing or overwriting them before the
    // choice is made would show.
    Sequence sequence = "CCCC";
    SequenceFacts facts;
    facts.recordName = "before";
    NullProgressSink progress;
    EXPECT_FALSE(LoadSequenceFile(
        path, [](const std::vector<RecordSummary>&) { return std::nullopt; }, sequence, facts,
        progress));
    EXPECT_EQ(sequence, "CCCC");
    EXPECT_EQ(facts.recordName, "before");
}

TEST_F(RecordFileTest, FastaTitleLettersNeverReachTheSequence) {
    // The raw loader would take the title's A, C, G and T as bases.
    const std::string body = "GATCAAAAAAGATCAAGATCGGAATTCC\nGATCCATGGA\n";
    // The title holds GATC and CAT, whose letters would lengthen the sequence and add a site if
    // they leaked in. It also says "circular", which must not set the topology.
    const Load fasta =
        LoadFile(folder_.Write("p.fasta", ">pTest GATC CAT vector, circular\n" + body));
    Sequence raw;
    NullProgressSink progress;
    // The same body without a title goes through the raw loader and serves as the reference for
    // the FASTA result.
    LoadSequence(folder_.Write("p.SEQ", body), raw, progress);
    EXPECT_EQ(fasta.sequence, raw);
    EXPECT_EQ(fasta.facts.topology, Topology::Unstated);
    EXPECT_EQ(fasta.facts.recordName, "pTest");
    EXPECT_TRUE(fasta.offered.empty()) << "one record is taken without asking";
    const ConditionsList conditions{{{"DpnII", "GATC", "0", "30", true}}};
    // GATC occurs in the body, so the comparison also covers what a user gets in the end: the same
    // regions from either format.
    EXPECT_EQ(BuildRegions(fasta.sequence, conditions), BuildRegions(raw, conditions));
}

TEST_F(RecordFileTest, EmblGivesItsSequenceTopologyAndFeatures) {
    // The product stands before the gene here, yet the gene is expected as the label, so rank
    // decides and not the order in the file. The count of 12 at the end of the sequence line must
    // not be read as letters.
    const std::string text =
        "ID   L1; SV 1; linear; DNA; STD; SYN; 12 BP.\n"
        "XX\n"
        "FT   CDS             complement(2..7)\n"
        "FT                   /product=\"thing\"\n"
        "FT                   /gene=\"thg\"\n"
        "SQ   Sequence 12 BP;\n"
        "     acgtacgtac gt                                                     12\n"
        "//\n";
    for (const std::string& file : {text, WithCrLf(text)}) {
        const Load load = LoadFile(folder_.Write("l.embl", file));
        EXPECT_EQ(load.sequence, "ACGTACGTACGT");
        EXPECT_EQ(load.facts.topology, Topology::Linear);
        EXPECT_EQ(load.facts.features,
                  (std::vector<Feature>{{"CDS", "thg", "complement(2..7)", {{2, 7}}}}));
    }
}

TEST_F(RecordFileTest, ABrokenFileIsRefusedNamingTheFileAndTheLine) {
    const struct {
        const char* name;
        const char* text;
        const char* line;
    } cases[] = {
        {"broken.gb", "LOCUS a 4 bp DNA linear\nORIGIN\n 1 acgt\n//\nBOGUS\nORIGIN\n", "line 5 "},
        {"broken.fa", "\nnot fasta\n", "line 2 "},
        {"broken.embl", "XX\n", "line 1 "},
    };
    for (const auto& c : cases) {
        const std::string path = folder_.Write(c.name, c.text);
        try {
            LoadFile(path);
            FAIL() << c.name << " was read";
        } catch (const Error& error) {
            EXPECT_THAT(error.what(), HasSubstr("Cannot read file " + path + ": " + c.line))
                << c.name;
        }
    }
    // An empty file has no line to name, so any Error will do.
    const std::string empty = folder_.Write("empty.fa", "");
    EXPECT_THROW(LoadFile(empty), Error);
}

// Random damage to valid files: each load takes a record or refuses the
// file with an error, and never does anything else.
TEST_F(RecordFileTest, DamagedFilesAreReadOrRefusedCleanly) {
    // The seeds are small, so that a few edits often hit a keyword, a line end or a location and
    // not just sequence letters.
    const std::vector<std::pair<SequenceFormat, std::string>> seeds{
        {SequenceFormat::GenBank, kGenBank},
        {SequenceFormat::Fasta, ">a x\nACGT\nAC\n>b\n\nGG\n"},
        {SequenceFormat::Embl,
         "ID   L1; SV 1; linear; DNA; STD; SYN; 4 BP.\nFT   CDS  1..3\nSQ   x\n acgt 4\n//\n"},
    };
    // A fixed seed repeats the same damage from run to run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(99);
    constexpr char kBytes[] = "ACGTacgtN \n\r/>;.()0123456789LOCUSIDSQORIGINFT\"";
    // Both bounds are included. The array's size counts its closing zero byte, so the last usable
    // index is the size less 2.
    std::uniform_int_distribution<std::size_t> byte(0, sizeof(kBytes) - 2);
    std::uniform_int_distribution<int> edits(1, 6);
    for (int round = 0; round < 1500; ++round) {
        // Taking the seeds in turn gives each of the three formats 500 of the 1500 rounds.
        const auto& [format, seed] = seeds[static_cast<std::size_t>(round) % seeds.size()];
        std::string text = seed;
        // Erasing can use up a short text. The check for empty must come before each edit, since
        // size() - 1 would wrap round to a huge index.
        for (int e = edits(random); e > 0 && !text.empty(); --e) {
            // The range is built anew for each edit because the text's length changes between
            // edits.
            const std::size_t at =
                std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(random);
            switch (random() % 3) {
                case 0:
                    text[at] = kBytes[byte(random)];
                    break;
                case 1:
                    // Removes 0 to 7 bytes. A count that reaches past the end is cut off there by
                    // erase, so a place near the end needs no special care.
                    text.erase(at, random() % 8);
                    break;
                default:
                    text.insert(at, 1, kBytes[byte(random)]);
                    break;
            }
        }
        try {
            // Called directly with "f" in place of a path, which spares a file for each round and
            // gives the messages a fixed start.
            const std::vector<RecordText> records = SplitRecords(text, format, "f");
            // Takes every record, not just the first, since the damage may lie in any of them.
            for (std::size_t i = 0; i < records.size(); ++i) {
                Sequence sequence;
                SequenceFacts facts;
                // A refusal while taking a record is a valid outcome and the next record is still
                // tried. The inner catch also keeps such errors from the outer one, which demands
                // a line number that they need not have.
                try {
                    TakeRecord(records, i, format, "f", sequence, facts);
                    for (const Feature& feature : facts.features) {
                        for (const Region& span : feature.spans) {
                            // Whatever the damage did to a location, a stretch that is handed on
                            // must lie within the sequence that was read: from 1 to its length,
                            // with the first position not after the last.
                            ASSERT_TRUE(1 <= span.First && span.First <= span.Last &&
                                        span.Last <= static_cast<int32_t>(sequence.size()));
                        }
                    }
                } catch (const Error&) {
                }
            }
        } catch (const Error& error) {
            // An error from splitting must name the file and a line. The damaged text is printed
            // so that the case can be tried alone.
            ASSERT_THAT(error.what(), HasSubstr("Cannot read file f: line ")) << text;
        }
    }
}

}  // namespace
}  // namespace tessaly
