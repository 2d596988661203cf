// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the built tessaly-cli program and checks what it writes, byte for
// byte, together with its exit status and its standard error.

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/map_layout.h"
#include "cli/command_docs.h"
#include "cli/command_table.h"
#include "domain/region.h"
#include "files/enzyme_list_file.h"
#include "files/record_splitter.h"
#include "files/sequence_loader.h"
#include "support/child_process.h"
#include "support/fault_kit.h"
#include "support/oracles.h"
#include "support/png_reading.h"
#include "support/temp_folder.h"

namespace tessaly::testing {
namespace {

// Most tests write small inputs into a temporary folder, run the program through Cli and compare
// status, output and error with expected text. One group of helpers makes the input files and
// another spells out the report, so a case need only give its letters, its condition lines and the
// regions it expects. CliInChild takes over where standard output must be a device or the program
// must run under a resource limit. Counts of the folder's entries catch files left behind, which
// is why captured streams sometimes go to a second folder. Larger checks compare with plain
// reference routines from the test support code.
const std::string kCli = TESSALY_CLI_PATH;
const std::string kExamples = TESSALY_EXAMPLES_DIR;

ProgramResult Cli(const std::vector<std::string>& arguments) {
    return RunProgram(kCli, arguments);
}

// Runs the tool in a child with standard output sent to `stdoutPath` (a
// device such as /dev/full, or a file that is read back) and, when given, a
// limit on the size of any file it writes or on its address space. SIGXFSZ
// is ignored so that a write over the limit fails with EFBIG instead of
// ending the program.
ProgramResult CliInChild(const std::vector<std::string>& arguments, const std::string& stdoutPath,
                         rlim_t fileSizeLimit = RLIM_INFINITY,
                         rlim_t addressSpaceLimit = RLIM_INFINITY) {
    // The error stream gets a folder of its own, so capturing it does not change the entry counts
    // that callers take of their folders.
    TempFolder streams;
    const std::string errPath = streams.File("err");
    // The pointers refer to the strings of kCli and arguments, which outlive the call. The casts
    // are needed because execv takes pointers to non-const char, though it does not write through
    // them.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(kCli.c_str()));
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    // execv finds the end of the argument list by this null pointer.
    argv.push_back(nullptr);
    ProgramResult result;
    result.status = RunInChild([&] {
        // A command that reads standard input meets the end of file at once instead of waiting on
        // the input of the test run.
        const int in = ::open("/dev/null", O_RDONLY);
        const int out = ::open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Failures of the set-up get statuses of their own, 124 to 127. The tests expect 0 or 1,
        // so a stream, limit or start that failed is not taken for an answer of the program.
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
            ::dup2(err, 2) < 0) {
            return 126;
        }
        if (fileSizeLimit != RLIM_INFINITY) {
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                return 125;
            }
            std::signal(SIGXFSZ, SIG_IGN);  // stays ignored across execv
        }
        // Set as the last step before execv. The limit carries over to the new program, so it
        // covers the program's own code and libraries as well as its data.
        if (addressSpaceLimit != RLIM_INFINITY) {
            const rlimit limit{addressSpaceLimit, addressSpaceLimit};
            if (::setrlimit(RLIMIT_AS, &limit) != 0) {
                return 124;
            }
        }
        ::execv(kCli.c_str(), argv.data());
        // Reached only when execv fails, since a successful call does not return.
        return 127;
    });
    result.err = ReadBytes(errPath);
    // Reading /dev/full gives NUL bytes without end, so a device is not read back and out stays
    // empty for it.
    if (std::filesystem::is_regular_file(stdoutPath)) {
        result.out = ReadBytes(stdoutPath);
    }
    return result;
}

// What the program says when it cannot read or write a file.
std::string CannotRead(const std::string& path, const std::string& message) {
    return "tessaly-cli: cannot read " + path + ": " + message + ".\n";
}
std::string CannotWrite(const std::string& path, const std::string& message) {
    return "tessaly-cli: cannot write " + path + ": " + message + ".\n";
}

std::string Quoted(const std::vector<std::string>& arguments) {
    std::string text = "tessaly-cli";
    for (const auto& argument : arguments) {
        text += " '" + argument + "'";
    }
    return text;
}

// The letters as a sequence file may hold them: CR LF lines of seven letters,
// each line opened by its position number, every other letter in lower case.
// The loader keeps only the letters.
std::string SequenceFileBytes(const Sequence& letters) {
    // Nine letters ACGTACGTA become "1 AcGtAcG", CR LF, "8 tA", CR LF. Without letters only the
    // closing CR LF is left.
    std::string bytes;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (i % 7 == 0) {
            bytes += (i == 0 ? "" : "\r\n") + std::to_string(i + 1) + " ";
        }
        const char letter = letters[i];
        // The shift to lower case by the distance from 'A' to 'a' holds only for upper-case input,
        // which is what the sequences made here contain.
        bytes += i % 2 == 1 ? static_cast<char>(letter - 'A' + 'a') : letter;
    }
    return bytes + "\r\n";
}

// A conditions file: the header, then the lines, each ended with CR LF.
std::string ConditionsFile(const std::vector<std::string>& lines) {
    std::string text = "Usage\tEnzyme\tSite\tMin. Size\tMax. Size\r\n";
    for (const auto& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// The fragment report of a map: the numbered regions, the sequence file's
// name, and the lines of the checked entries (name, site, min, max).
std::string ExpectedReport(const RegionList& regions, const std::string& sequenceName,
                           const std::vector<std::string>& entryLines) {
    // With no regions the heading is still written, and so are the file's name and the entries'
    // heading; the report differs only in having no numbered rows.
    std::string report = "Number of Fragment\tBeginning\tEnd\r\n";
    int number = 0;
    for (const Region& region : regions) {
        report += std::to_string(++number) + "\t" + std::to_string(region.First) + "\t" +
                  std::to_string(region.Last) + "\r\n";
    }
    // The separating lines hold one space each and are not empty: two before the file's name, one
    // after it. The comparisons are byte for byte, so that space matters.
    report += " \r\n \r\nFile\t" + sequenceName + "\r\n \r\nEnzyme\tSite\tMin. Size\tMax. Size\r\n";
    for (const auto& line : entryLines) {
        report += line + "\r\n";
    }
    return report;
}

// 100 bases with C at 10, 40 and 70: site C cuts it into fragments of 30, 30
// and (across the origin) 40 bases.
Sequence ThreeCuts() {
    // The sizes are 40 - 10 = 30, 70 - 40 = 30 and 100 - 70 + 10 = 40. Several cases also depend
    // on the unmarked letters holding neither C nor T, since site T has to cut nowhere.
    return MarkedSequence(100, {{10, 'C'}, {40, 'C'}, {70, 'C'}});
}

TEST(CliMap, WritesTheReportOfTheCheckedEntries) {
    struct Case {
        const char* what;
        Sequence sequence;
        std::vector<std::string> conditions;
        RegionList regions;
        // The checked entries' lines without their usage field, in the order of the conditions
        // file.
        std::vector<std::string> reported;
    };
    // A region survives only where every checked entry keeps a fragment. With Tee cutting nowhere
    // nothing is left for Cee, although 10..40 and 40..70 pass Cee's own window. No checked entry
    // at all is a different matter: nothing restricts the map, and 1..100 remains.
    const std::vector<Case> cases = {
        {"two inner fragments pass, the closing one is too long",
         ThreeCuts(),
         {"Yes\tCee\tC\t25\t35"},
         {{10, 40}, {40, 70}},
         {"Cee\tC\t25\t35"}},
        {"the bounds are strict: 30 and 40 both fail 30 < size < 40",
         ThreeCuts(),
         {"Yes\tCee\tC\t30\t40"},
         {},
         {"Cee\tC\t30\t40"}},
        {"everything passes; the closing fragment 70..110 splits into 1..10 and 70..100",
         ThreeCuts(),
         {"Yes\tCee\tC\t29\t41"},
         {{1, 10}, {10, 40}, {40, 70}, {70, 100}},
         {"Cee\tC\t29\t41"}},
        // C at 20, 50, 90 with 25 < size < 35 keeps 20..50 and the closing
        // 90..120, split into 1..20 and 90..100. G at 45 and 100 with
        // 40 < size < 60 keeps 45..100 (55) and the closing 100..145 (45),
        // split into 1..45 and 100..100. The overlaps, shared boundaries
        // included: 1..20, 20..45, 45..50, 90..100, 100..100. The unchecked
        // entry in between is neither used (its size is no number) nor
        // reported.
        {"two entries, closing fragments split, shared boundaries kept",
         MarkedSequence(100, {{20, 'C'}, {50, 'C'}, {90, 'C'}, {45, 'G'}, {100, 'G'}}),
         {"Yes\tCee\tC\t25\t35", "No\tUnused\tT\tabc\t0", "Yes\tGee\tG\t40\t60"},
         {{1, 20}, {20, 45}, {45, 50}, {90, 100}, {100, 100}},
         {"Cee\tC\t25\t35", "Gee\tG\t40\t60"}},
        {"a site that does not occur leaves no region, and later entries keep none",
         ThreeCuts(),
         {"Yes\tTee\tT\t0\t1000", "Yes\tCee\tC\t25\t35"},
         {},
         {"Tee\tT\t0\t1000", "Cee\tC\t25\t35"}},
        {"no checked entry: the whole sequence",
         ThreeCuts(),
         {"No\tCee\tC\t25\t35"},
         {{1, 100}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string sequence = folder.Write("plasmid.seq", SequenceFileBytes(c.sequence));
        const std::string conditions = folder.Write("digest.rfl", ConditionsFile(c.conditions));
        const std::string expected = ExpectedReport(c.regions, "plasmid.seq", c.reported);

        // The same map is made twice, once to standard output and once to a file. The bytes must
        // agree, and naming a file must leave standard output empty.
        const ProgramResult shown = Cli({"map", sequence, conditions});
        EXPECT_EQ(shown.status, 0);
        EXPECT_EQ(shown.out, expected);
        EXPECT_EQ(shown.err, "");

        const std::string report = folder.File("report.txt");
        const ProgramResult saved = Cli({"map", sequence, conditions, "-o", report});
        EXPECT_EQ(saved.status, 0);
        EXPECT_EQ(saved.out, "");
        EXPECT_EQ(saved.err, "");
        EXPECT_EQ(ReadBytes(report), expected);
        // The three entries are the sequence, the conditions and the report.
        EXPECT_EQ(folder.EntryCount(), 3u) << "a temporary file was left behind";
    }
}

TEST(CliMap, MapsTheSamplePlasmid) {
    // pBAD30 (4,923 bp). DraI cuts at 1163, 3074, 4222, AvaI at 1140, 2308,
    // 4106 and SspI at 837, 1620, 2847, 4205, 4910. DraI keeps 1..1163,
    // 1163..3074 and 4222..4923 (the closing 1864 bp); AvaI keeps 1..1140,
    // 2308..4106 and 4106..4923 (the closing 1957 bp); SspI keeps 1620..2847
    // and 2847..4205. Left: 2308..2847 and 2847..3074.
    const std::string samplePlasmid = kExamples + "/SEQ/PBAD30.SEQ";
    // DraI's 1163..3074 and AvaI's 2308..4106 share 2308..3074. SspI keeps a fragment on both
    // sides of its cut at 2847, so that stretch is split there into the two rows. The other
    // overlaps of DraI and AvaI, 1..1140 and 4222..4923, meet no kept SspI fragment.
    const std::string expected =
        "Number of Fragment\tBeginning\tEnd\r\n"
        "1\t2308\t2847\r\n"
        "2\t2847\t3074\r\n"
        " \r\n"
        " \r\n"
        "File\tPBAD30.SEQ\r\n"
        " \r\n"
        "Enzyme\tSite\tMin. Size\tMax. Size\r\n"
        "DraI\tTTTAAA\t1700\t2000\r\n"
        "AvaI\tCYCGRG\t1700\t2000\r\n"
        "SspI\tAATATT\t1100\t1400\r\n";
    TempFolder folder;
    // The two unchecked entries at the end must leave no trace, neither in the regions nor in the
    // list of entries under them.
    const std::string conditions = folder.Write(
        "pbad30.rfl",
        ConditionsFile({"Yes\tDraI\tTTTAAA\t1700\t2000", "Yes\tAvaI\tCYCGRG\t1700\t2000",
                        "Yes\tSspI\tAATATT\t1100\t1400", "No\tEcoRI\tGAATTC\t0\t0",
                        "No\tBamHI\tGGATCC\t0\t0"}));
    const std::string report = folder.File("PBAD30.F");
    const ProgramResult run = Cli({"map", samplePlasmid, conditions, "-o", report});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadBytes(report), expected);

    // The sample conditions give the sample report.
    const ProgramResult sample =
        Cli({"map", samplePlasmid, kExamples + "/RFL/PBAD30.RFL", "-o", report});
    // The second run writes over the first report at the same path, so the comparison below sees
    // the sample conditions' result only.
    EXPECT_EQ(sample.status, 0);
    EXPECT_EQ(ReadBytes(report), ReadBytes(kExamples + "/F/PBAD30.F"));

    // Confirms through another command the cut positions that the expected map was worked out
    // from: a map boundary is the start position of a site.
    const ProgramResult draI = Cli({"sites", samplePlasmid, "TTTAAA"});
    EXPECT_EQ(draI.status, 0);
    EXPECT_EQ(draI.out, "1163\n3074\n4222\n");
    const ProgramResult avaI = Cli({"sites", samplePlasmid, "CYCGRG"});
    EXPECT_EQ(avaI.out, "1140\n2308\n4106\n");
}

// 2,300 bases with GATC at 100, 200, ..., 2200: 22 cuts.
Sequence TwentyTwoGatcSites() {
    // Each site takes four marks, one per letter. Neighbouring cuts are 100 apart and the closing
    // fragment has 2300 - 2200 + 100 = 200 bases, so a window from -1 to 100000 keeps them all.
    std::vector<std::pair<int, char>> marks;
    for (int at = 100; at <= 2200; at += 100) {
        for (int k = 0; k < 4; ++k) {
            marks.push_back({at + k, "GATC"[k]});
        }
    }
    return MarkedSequence(2300, marks);
}

TEST(CliMap, DistinctListsEachStretchAndCutOnce) {
    // Forty entries of one site: the written map would repeat each cut
    // 2^40 - 2 times; the distinct one is the written map of three entries
    // with its runs collapsed, and the same for any number of entries.
    TempFolder folder;
    const Sequence sequence = TwentyTwoGatcSites();
    const std::string sequencePath = folder.Write("gatc.seq", SequenceFileBytes(sequence));
    const std::string entry = "Yes\tMboI\tGATC\t-1\t100000";
    // The same three entries as the file will hold, built directly so that the plain reference
    // routine can work without reading a file.
    ConditionsList three;
    three.entries.assign(3, {"MboI", "GATC", "-1", "100000", true});
    const RegionList regions = Collapsed(PlainBuildRegions(sequence, three));
    // There are 23 stretches, 1..100, 100..200 and so on up to 2200..2300, and 22 one-base regions
    // such as 100..100, where fragments on either side of a cut share its position.
    ASSERT_EQ(regions.size(), 23u + 22u);
    for (const std::size_t count : {std::size_t{1}, std::size_t{3}, std::size_t{40}}) {
        SCOPED_TRACE(count);
        const std::vector<std::string> lines(count, entry);
        const std::string conditions = folder.Write("gatc.rfl", ConditionsFile(lines));
        // Only the regions are reduced; the report still lists an entry as many times as the
        // conditions file does.
        const std::vector<std::string> reported(count, "MboI\tGATC\t-1\t100000");
        const std::string report = folder.File("gatc.F");
        const std::string bed = folder.File("gatc.bed");
        const ProgramResult run =
            Cli({"map", sequencePath, conditions, "--distinct", "-o", report, "--bed", bed});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        // A single entry has nothing to overlap with, so no one-base regions arise and its map is
        // the 23 stretches alone. From two entries on the cuts appear, and the distinct map stays
        // at 45 regions.
        const RegionList expected =
            count == 1 ? PlainBuildRegions(sequence, {{three.entries[0]}, 0}) : regions;
        EXPECT_EQ(ReadBytes(report), ExpectedReport(expected, "gatc.seq", reported));
        std::string bedLines;
        for (std::size_t r = 0; r < expected.size(); ++r) {
            // BED counts the start from 0 and leaves the end out, so only First is lowered: region
            // 100..200 is written as 99 and 200. The fourth column is the region's number, from 1.
            bedLines += "gatc\t" + std::to_string(expected[r].First - 1) + "\t" +
                        std::to_string(expected[r].Last) + "\t" + std::to_string(r + 1) + "\n";
        }
        EXPECT_EQ(ReadBytes(bed), bedLines);
    }
    // Without the flag the same three entries keep their repeats.
    const std::string conditions =
        folder.Write("gatc.rfl", ConditionsFile(std::vector<std::string>(3, entry)));
    // Here the repeats count: three entries give 23 + 22 x (8 - 2) = 155 regions, against 45 with
    // the flag.
    const ProgramResult written = Cli({"map", sequencePath, conditions});
    EXPECT_EQ(written.out, ExpectedReport(PlainBuildRegions(sequence, three), "gatc.seq",
                                          std::vector<std::string>(3, "MboI\tGATC\t-1\t100000")));
}

TEST(CliMap, ReadsTheConditionsFileLineByLine) {
    const std::string header = "Usage\tEnzyme\tSite\tMin. Size\tMax. Size";
    const std::string cee = "Yes\tCee\tC\t25\t35";
    const RegionList cut = {{10, 40}, {40, 70}};
    const RegionList whole = {{1, 100}};
    struct Case {
        const char* what;
        std::string conditions;
        RegionList regions;
        std::vector<std::string> reported;
        std::string err = "";  // when not empty, the run fails with this message
    };
    // Site T occurs nowhere in this sequence, which makes Tee a probe: one such entry taken by
    // mistake would empty the map. The cut regions after byte 26, and the whole sequence after the
    // misspelt usages, therefore show that those lines were not used.
    const std::vector<Case> cases = {
        {"LF alone ends no line: one long line starting with Usage, no entries",
         header + "\n" + cee + "\n",
         whole,
         {}},
        {"CR alone ends a line", header + "\r" + cee + "\r", cut, {"Cee\tC\t25\t35"}},
        {"the last line needs no line end", header + "\r\n" + cee, cut, {"Cee\tC\t25\t35"}},
        {"the header is not needed", cee + "\r\n", cut, {"Cee\tC\t25\t35"}},
        {"byte 26 ends the file",
         header + "\r\n" + cee + "\r\n\x1aYes\tTee\tT\t0\t1000\r\n",
         cut,
         {"Cee\tC\t25\t35"}},
        {"only an exact Yes or No first field makes an entry",
         header + "\r\nyes\tTee\tT\t0\t1000\r\nYes \tTee\tT\t0\t1000\r\n Yes\tTee\tT\t0\t1000\r\n"
                  "YES\tTee\tT\t0\t1000\r\nYesTee\tT\t0\t1000\r\n\r\n",
         whole,
         {}},
        {"an LF inside a line belongs to the field, and '35\n' is no integer",
         header + "\r\nYes\tCee\tC\t25\t35\n\r\n",
         {},
         {},
         "tessaly-cli: '35\n' is not a valid integer value.\n"},
    };
    TempFolder folder;
    const std::string sequence = folder.Write("cuts.seq", SequenceFileBytes(ThreeCuts()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string conditions = folder.Write("digest.rfl", c.conditions);
        const ProgramResult run = Cli({"map", sequence, conditions});
        // A bad value ends the run before any row is printed, so the report comparison below does
        // not apply to such a case.
        if (!c.err.empty()) {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, c.err);
            continue;
        }
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, ExpectedReport(c.regions, "cuts.seq", c.reported));
        EXPECT_EQ(run.err, "");
    }
}

TEST(CliMap, DrawsThePictureOfTheMap) {
    TempFolder folder;
    const std::string sequence = folder.Write("cuts.seq", SequenceFileBytes(ThreeCuts()));
    const std::string conditions =
        folder.Write("digest.rfl", ConditionsFile({"Yes\tCee\tC\t25\t35"}));
    const std::string picture = folder.File("map.png");
    const RegionList regions = {{10, 40}, {40, 70}};

    const ProgramResult run = Cli({"map", sequence, conditions, "--picture", picture});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, ExpectedReport(regions, "cuts.seq", {"Cee\tC\t25\t35"}));
    ASSERT_TRUE(std::filesystem::is_regular_file(picture));
    EXPECT_EQ(folder.EntryCount(), 3u);

    MapRaster decoded;
    // Bytes that do not decode stop the test here, since the checks that follow need a filled
    // raster.
    ASSERT_NO_THROW(decoded = DecodeRgbPng(ReadBytes(picture)));
    ASSERT_EQ(decoded.width, 641);
    ASSERT_EQ(decoded.height, 401);
    // The expected pixels come from replaying the layout in the test, so the comparison covers
    // both the drawing and the encoding of the program. It needs the same size, length and regions
    // that the program used.
    const MapRaster expected = ReplayMap(MapLayout(641, 401, 100, regions));
    EXPECT_TRUE(decoded.pixels == expected.pixels) << "the picture is not the map's";

    // 100 positions over 641 x 401 pixels: position p lies in row p x 401 / 100
    // at strip index p x 2570.41. Position 10 is (64, 40), position 70 is
    // (449, 280); the run of white starts at 10 and stops just before 70.
    constexpr uint32_t kBlack = 0xFF000000u;
    constexpr uint32_t kWhite = 0xFFFFFFFFu;
    // The 641 x 401 = 257,041 pixels give 2570.41 for each of 100 positions. Position 10 falls at
    // 25704.1, which is 40 full rows and 64.1 pixels; position 70 falls at 179928.7, which is 280
    // rows and 448.7. The points lie on either side of both edges and at the starts of rows, where
    // the strip wraps from one row to the next.
    EXPECT_EQ(decoded.At(0, 0), kBlack);
    EXPECT_EQ(decoded.At(63, 40), kBlack);
    EXPECT_EQ(decoded.At(64, 40), kWhite);
    EXPECT_EQ(decoded.At(0, 41), kWhite);
    EXPECT_EQ(decoded.At(320, 200), kWhite);
    EXPECT_EQ(decoded.At(448, 280), kWhite);
    EXPECT_EQ(decoded.At(449, 280), kBlack);
    EXPECT_EQ(decoded.At(0, 281), kBlack);
    EXPECT_EQ(decoded.At(640, 400), kBlack);

    // With -o too, both files are written.
    const std::string report = folder.File("report.txt");
    const ProgramResult both =
        Cli({"map", sequence, conditions, "-o", report, "--picture", picture});
    EXPECT_EQ(both.status, 0);
    EXPECT_EQ(both.out, "");
    EXPECT_EQ(ReadBytes(report), ExpectedReport(regions, "cuts.seq", {"Cee\tC\t25\t35"}));
    EXPECT_NO_THROW(DecodeRgbPng(ReadBytes(picture)));
    // The sequence, the conditions, the picture, which was written over, and the new report.
    EXPECT_EQ(folder.EntryCount(), 4u);
}

TEST(CliMap, KeepsTheEarlierFilesWhenARunFails) {
    TempFolder folder;
    const std::string sequence = folder.Write("cuts.seq", SequenceFileBytes(ThreeCuts()));
    // Digits, signs and line ends only, so the loader succeeds but keeps nothing.
    const std::string noLetters = folder.Write("empty.seq", "1 2 3\r\n>> ..\r\n");
    const std::string good = folder.Write("good.rfl", ConditionsFile({"Yes\tCee\tC\t25\t35"}));
    // The first entry is valid and the second is not, so the failure comes after some of the work
    // has been done.
    const std::string badSize =
        folder.Write("bad.rfl", ConditionsFile({"Yes\tCee\tC\t25\t35", "Yes\tTee\tT\tabc\t100"}));
    const std::string report = folder.Write("report.txt", "the earlier report\r\n");
    const std::string picture = folder.Write("map.png", "the earlier picture");
    // An unusual mode, one that a newly made file is unlikely to have by default. Finding it again
    // after the last run shows that it was carried over on purpose.
    std::filesystem::permissions(report, std::filesystem::perms(0604));
    // Both targets already exist, so the count must stay the same after the failures and also
    // after the run that succeeds.
    const std::size_t entries = folder.EntryCount();

    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    };
    const std::vector<Case> failures = {
        {{"map", sequence, badSize, "-o", report, "--picture", picture},
         "tessaly-cli: 'abc' is not a valid integer value.\n"},
        {{"map", sequence, folder.File("missing.rfl"), "-o", report, "--picture", picture},
         CannotRead(folder.File("missing.rfl"), "File not found")},
        {{"map", folder.File("missing.seq"), good, "-o", report, "--picture", picture},
         "tessaly-cli: Cannot open file " + folder.File("missing.seq") + ".\n"},
        // A sequence without letters cannot be drawn, and then nothing at
        // all is written.
        {{"map", noLetters, good, "-o", report, "--picture", picture},
         "tessaly-cli: Floating point division by zero.\n"},
        {{"export", sequence, "1", "x", "-o", report},
         "tessaly-cli: 'x' is not a valid integer value.\n"},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(Quoted(c.arguments));
        const ProgramResult run = Cli(c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(ReadBytes(report), "the earlier report\r\n");
        EXPECT_EQ(ReadBytes(picture), "the earlier picture");
        EXPECT_EQ(folder.EntryCount(), entries);
    }

    // A run that succeeds replaces both, keeping the report's permissions.
    const ProgramResult run = Cli({"map", sequence, good, "-o", report, "--picture", picture});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadBytes(report),
              ExpectedReport({{10, 40}, {40, 70}}, "cuts.seq", {"Cee\tC\t25\t35"}));
    EXPECT_NO_THROW(DecodeRgbPng(ReadBytes(picture)));
    // Replacing a file by another one can lose its mode; the reader's access to the report must
    // survive the run.
    EXPECT_EQ(std::filesystem::status(report).permissions(), std::filesystem::perms(0604));
    EXPECT_EQ(folder.EntryCount(), entries);
}

TEST(CliSites, PrintsEveryStartPosition) {
    struct Case {
        std::string sequenceFile;
        std::string site;
        std::string out;
    };
    // For GAAT on ATCGGA the match takes positions 5 and 6, then 1 and 2, and is reported once, as
    // 5. The rows with one site letter run through IUPAC codes on ACGT, where each position holds
    // a different base: B stands for C, G or T, hence 2, 3 and 4.
    const std::vector<Case> cases = {
        {"ATCGGA", "GAAT", "5\n"},             // across the origin, reported at its start
        {"AAAA", "AA", "1\n2\n3\n4\n"},        // overlapping, and the one across the origin
        {"AAAA", "aa", ""},                    // lower-case site letters match nothing
        {"ACGTACGT", "CGTA", "2\n6\n"},        // 6..8 then 1
        {"ACGT", "NNNN", "1\n2\n3\n4\n"},      // as long as the sequence: every turn
        {"ACGT", "NNNNN", ""},                 // longer than the sequence
        {"ACGT", "X", ""},                     // no IUPAC letter
        {"1 a-c\r\ngX>t\r\n", "R", "1\n3\n"},  // only A, C, G, T are kept, upper-cased
        {"", "A", ""},                         // no letters
        {"ACGT", "A", "1\n"},
        {"ACGT", "B", "2\n3\n4\n"},
        {"ACGT", "D", "1\n3\n4\n"},
        {"ACGT", "H", "1\n2\n4\n"},
        {"ACGT", "K", "3\n4\n"},
        {"ACGT", "M", "1\n2\n"},
        {"ACGT", "S", "2\n3\n"},
        {"ACGT", "V", "1\n2\n3\n"},
        {"ACGT", "W", "1\n4\n"},
        {"ACGT", "Y", "2\n4\n"},
        {"ACGT", "TA", "4\n"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.site + "' on '" + c.sequenceFile + "'");
        // Written anew under the same name for each row, including the empty file, which is a
        // valid input with no matches and status 0.
        const std::string sequence = folder.Write("row.seq", c.sequenceFile);
        const ProgramResult run = Cli({"sites", sequence, c.site});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
    }
}

TEST(CliExport, WritesTheStretchBetweenTwoCoordinates) {
    struct Case {
        std::string first;
        std::string second;
        std::string line;
    };
    // The number of letters is second - first + 1, taken before the start is raised to 1: 0 to 10
    // asks for eleven letters and gets them from position 1, not ten. What runs past the end is
    // cut off. The widest pair asks for 4,294,967,296 letters, a count that 32-bit arithmetic
    // would wrap to 0.
    const std::vector<Case> cases = {
        {"0", "0", "A\r\n"},             // below 1 counts from 1; one letter asked for
        {"0", "10", "ACGTTGCAACG\r\n"},  // eleven letters asked for
        {"1", "12", "ACGTTGCAACGG\r\n"},
        {"3", "5", "GTT\r\n"},
        {"+3", "+5", "GTT\r\n"},
        {"12", "12", "G\r\n"},
        {"10", "100", "CGG\r\n"},   // up to the end
        {"5", "4", "\r\n"},         // nothing asked for
        {"13", "20", "\r\n"},       // beyond the end
        {"-5", "-1", "ACGTT\r\n"},  // five letters asked for, counted from 1
        {"-1", "-5", "\r\n"},
        {"-2147483648", "2147483647", "ACGTTGCAACGG\r\n"},
        {"2147483647", "-2147483648", "\r\n"},
    };
    TempFolder folder;
    // The letters kept are ACGTTGCAACGG, twelve of them; the line end and the number 12 are passed
    // over.
    const std::string sequence = folder.Write("short.seq", "acgtTGCA\r\n12 aCgG\r\n");
    const std::string saved = folder.File("stretch.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first + " " + c.second);
        const ProgramResult shown = Cli({"export", sequence, c.first, c.second});
        EXPECT_EQ(shown.status, 0);
        EXPECT_EQ(shown.out, c.line);
        EXPECT_EQ(shown.err, "");

        const ProgramResult written = Cli({"export", sequence, c.first, c.second, "-o", saved});
        EXPECT_EQ(written.status, 0);
        EXPECT_EQ(written.out, "");
        EXPECT_EQ(written.err, "");
        EXPECT_EQ(ReadBytes(saved), c.line);
        // The sequence and the saved stretch, which each case writes over.
        EXPECT_EQ(folder.EntryCount(), 2u);
    }
}

TEST(CliErrors, ReportsFailuresAndMisuse) {
    TempFolder folder;
    const std::string f = folder.Path().string();
    const std::string sequence = folder.Write("cuts.seq", SequenceFileBytes(ThreeCuts()));
    const std::string noLetters = folder.Write("empty.seq", "\r\n");
    const std::string good = folder.Write("good.rfl", ConditionsFile({"Yes\tCee\tC\t25\t35"}));
    const std::string badMin = folder.Write("min.rfl", ConditionsFile({"Yes\tCee\tC\tabc\t35"}));
    // The last field is absent, and the message must quote it as an empty value.
    const std::string noMax = folder.Write("max.rfl", ConditionsFile({"Yes\tCee\tC\t25"}));
    const std::string noSite = folder.Write("site.rfl", ConditionsFile({"Yes\tCee\t\t25\t35"}));
    // The first entry leaves no region; the second is still checked.
    const std::string badLater =
        folder.Write("later.rfl", ConditionsFile({"Yes\tTee\tT\t0\t1000", "Yes\tCee\tC\t25\tabc"}));
    const std::string report = f + "/report.txt";
    const std::size_t entries = folder.EntryCount();

    struct Case {
        std::vector<std::string> arguments;
        // 1 when the operation itself fails and 2 when the command line is wrong, so that scripts
        // can tell the two apart.
        int status;
        std::string err;
    };
    // The order of the checks is part of what is fixed here. With both files missing the sequence
    // is named, so it is opened first; an unknown option beside a missing sequence gives status 2,
    // so the command line is checked before files are opened. After "--" the word -x is an
    // argument and fails as a number with status 1, whereas without it -x is an unknown option.
    const std::vector<Case> cases = {
        // The operation fails: the message as the window shows it.
        {{"map", f + "/missing.SEQ", good},
         1,
         "tessaly-cli: Cannot open file " + f + "/missing.SEQ.\n"},
        {{"map", f + "/seq(1)", good}, 1, "tessaly-cli: Cannot open file " + f + "/seq(1)\n"},
        {{"map", f, good}, 1, "tessaly-cli: Cannot open file " + f + ".\n"},
        {{"map", f + "/missing.", good}, 1, "tessaly-cli: Cannot open file " + f + "/missing.\n"},
        {{"map", f + "/missing.SEQ", f + "/missing.rfl"},
         1,
         "tessaly-cli: Cannot open file " + f + "/missing.SEQ.\n"},
        {{"map", sequence, f + "/missing.rfl"},
         1,
         CannotRead(f + "/missing.rfl", "File not found")},
        {{"map", sequence, f + "/no-folder/missing.rfl"},
         1,
         CannotRead(f + "/no-folder/missing.rfl", "Invalid filename")},
        {{"map", sequence, badMin, "-o", report},
         1,
         "tessaly-cli: 'abc' is not a valid integer value.\n"},
        {{"map", sequence, noMax}, 1, "tessaly-cli: '' is not a valid integer value.\n"},
        {{"map", sequence, noSite}, 1, "tessaly-cli: The site of enzyme 'Cee' is empty.\n"},
        {{"map", sequence, badLater}, 1, "tessaly-cli: 'abc' is not a valid integer value.\n"},
        {{"map", sequence, good, "-o", f + "/no-folder/report.txt"},
         1,
         CannotWrite(f + "/no-folder/report.txt", "Invalid filename")},
        {{"map", sequence, good, "-o", f}, 1, CannotWrite(f, "File access denied")},
        {{"map", noLetters, good, "--picture", f + "/map.png"},
         1,
         "tessaly-cli: Floating point division by zero.\n"},
        {{"sites", f + "/missing.SEQ", "A"},
         1,
         "tessaly-cli: Cannot open file " + f + "/missing.SEQ.\n"},
        {{"sites", sequence, ""}, 1, "tessaly-cli: The site is empty.\n"},
        {{"export", sequence, "abc", "1"}, 1, "tessaly-cli: 'abc' is not a valid integer value.\n"},
        {{"export", sequence, "1", "2147483648"},
         1,
         "tessaly-cli: '2147483648' is not a valid integer value.\n"},
        {{"export", sequence, "-2147483649", "1"},
         1,
         "tessaly-cli: '-2147483649' is not a valid integer value.\n"},
        {{"export", sequence, " 5", "6"}, 1, "tessaly-cli: ' 5' is not a valid integer value.\n"},
        {{"export", sequence, "0x10", "20"},
         1,
         "tessaly-cli: '0x10' is not a valid integer value.\n"},
        {{"export", sequence, "+", "2"}, 1, "tessaly-cli: '+' is not a valid integer value.\n"},
        {{"export", sequence, "--", "-x", "2"},
         1,
         "tessaly-cli: '-x' is not a valid integer value.\n"},
        {{"export", f + "/missing.SEQ", "1", "2", "-o", report},
         1,
         "tessaly-cli: Cannot open file " + f + "/missing.SEQ.\n"},
        // The command line is wrong: a one-line hint.
        {{}, 2, "tessaly-cli: a command is needed (see 'tessaly-cli --help')\n"},
        {{"frobnicate"},
         2,
         "tessaly-cli: unknown command 'frobnicate' (see 'tessaly-cli --help')\n"},
        {{"MAP", sequence, good},
         2,
         "tessaly-cli: unknown command 'MAP' (see 'tessaly-cli --help')\n"},
        {{"map", sequence},
         2,
         "tessaly-cli: map takes 2 arguments, not 1 (see 'tessaly-cli map --help')\n"},
        {{"map", sequence, good, "extra"},
         2,
         "tessaly-cli: map takes 2 arguments, not 3 (see 'tessaly-cli map --help')\n"},
        {{"sites", sequence, "A", "C"},
         2,
         "tessaly-cli: sites takes 2 arguments, not 3 (see 'tessaly-cli sites --help')\n"},
        {{"export", sequence, "1"},
         2,
         "tessaly-cli: export takes 3 arguments, not 2 (see 'tessaly-cli export --help')\n"},
        {{"map", sequence, good, "--colour", "red"},
         2,
         "tessaly-cli: unknown option --colour (see 'tessaly-cli map --help')\n"},
        {{"map", sequence, good, "-o"},
         2,
         "tessaly-cli: option -o needs a value (see 'tessaly-cli map --help')\n"},
        {{"map", sequence, good, "--picture"},
         2,
         "tessaly-cli: option --picture needs a value (see 'tessaly-cli map --help')\n"},
        {{"map", f + "/missing.SEQ", good, "-x"},
         2,
         "tessaly-cli: unknown option -x (see 'tessaly-cli map --help')\n"},
        {{"sites", sequence, "A", "-o", report},
         2,
         "tessaly-cli: unknown option -o (see 'tessaly-cli sites --help')\n"},
        {{"export", sequence, "1", "2", "--picture", f + "/map.png"},
         2,
         "tessaly-cli: unknown option --picture (see 'tessaly-cli export --help')\n"},
        {{"export", sequence, "1", "-o"},
         2,
         "tessaly-cli: option -o needs a value (see 'tessaly-cli export --help')\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Quoted(c.arguments));
        const ProgramResult run = Cli(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
        // Counted after each case, so a leftover is pinned to the arguments that caused it, which
        // the trace shows.
        EXPECT_EQ(folder.EntryCount(), entries) << "a failed run left a file";
    }
}

TEST(CliErrors, ShowsHelpAndVersionWithStatusZero) {
    struct Case {
        std::vector<std::string> arguments;
        std::string out;
    };
    // The expected texts come from the same functions that build the help, linked into the test. A
    // change of wording therefore needs no change here; what is checked is which text is chosen
    // and that it goes to standard output.
    std::vector<Case> cases = {
        {{"--help"}, OverviewText()},
        {{"-h"}, OverviewText()},
        {{"help"}, OverviewText()},
        {{"--version"}, std::string("tessaly-cli ") + TESSALY_VERSION + "\n"},
        // Help is asked: the other arguments are not looked at.
        {{"map", "/no/such.seq", "-h"}, CommandHelpText(*FindCommand("map"))},
        {{"cuts", "--min", "x", "--help"}, CommandHelpText(*FindCommand("cuts"))},
        {{"export", "--help", "1"}, CommandHelpText(*FindCommand("export"))},
    };
    // Walking the command table covers a newly added command without another line in this test.
    for (const CommandSpec& command : CommandTable()) {
        cases.push_back({{command.name, "--help"}, CommandHelpText(command)});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(Quoted(c.arguments));
        const ProgramResult run = Cli(c.arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, "");
    }
    // The help opens with the usage and fits a terminal.
    for (const std::string& text : {OverviewText(), CommandHelpText(*FindCommand("suggest"))}) {
        EXPECT_TRUE(text.starts_with("usage: tessaly-cli ")) << text;
        // start and end bracket one line at a time, without its LF, so end - start is the line's
        // width; start then moves to just after that LF.
        std::size_t start = 0;
        for (std::size_t end = text.find('\n'); end != std::string::npos;
             start = end + 1, end = text.find('\n', start)) {
            EXPECT_LE(end - start, 80u) << text.substr(start, end - start);
        }
    }
}

TEST(CliOutput, ReportsADiskFull) {
    // /dev/full is a device: it is written in place, never replaced by a
    // renamed temporary file (which, run as root, would destroy the node).
    ASSERT_TRUE(std::filesystem::is_character_file("/dev/full"));
    TempFolder folder;
    const std::string sequence = folder.Write("cuts.seq", SequenceFileBytes(ThreeCuts()));
    const std::string good = folder.Write("good.rfl", ConditionsFile({"Yes\tCee\tC\t25\t35"}));
    const std::string captured = folder.File("stdout");
    struct Case {
        std::vector<std::string> arguments;
        std::string stdoutPath;
        std::string err;
    };
    // The message names the path only when the user named a file. A failure on standard output has
    // no name to give, and "-o -" counts as standard output.
    const std::string named = CannotWrite("/dev/full", "Disk full");
    const std::string unnamed = "tessaly-cli: Disk full.\n";
    const std::vector<Case> cases = {
        {{"map", sequence, good, "-o", "/dev/full"}, captured, named},
        {{"export", sequence, "1", "100", "-o", "/dev/full"}, captured, named},
        // Standard output waits for every file: a picture that cannot be
        // written keeps the report off it.
        {{"map", sequence, good, "--picture", "/dev/full"}, captured, named},
        {{"map", sequence, good, "--bed", "/dev/full"}, captured, named},
        {{"map", sequence, good}, "/dev/full", unnamed},
        {{"map", sequence, good, "-o", "-"}, "/dev/full", unnamed},
        {{"sites", sequence, "C"}, "/dev/full", unnamed},
        {{"export", sequence, "1", "100"}, "/dev/full", unnamed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Quoted(c.arguments) + " > " + c.stdoutPath);
        // Run through CliInChild because half of the cases need standard output itself to be the
        // full device.
        const ProgramResult run = CliInChild(c.arguments, c.stdoutPath);
        EXPECT_EQ(run.status, 1);
        // This has force where standard output is captured: the report must not appear there when
        // the picture or the BED file fails. For output sent to the device the helper leaves out
        // empty anyway.
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
        ASSERT_TRUE(std::filesystem::is_character_file("/dev/full")) << "the device was replaced";
    }
}

TEST(CliOutput, AWriteCutShortLeavesTheEarlierFileAndNoTemporary) {
    TempFolder folder;
    const std::string sequence = folder.Write("long.seq", std::string(100000, 'G'));
    const std::string saved = folder.Write("stretch.txt", "the earlier stretch\r\n");
    // Holds the captured output, so that the folder under test contains just the sequence and the
    // saved stretch when it is counted.
    TempFolder streams;

    // Files may grow to 8 KiB only: the 100,002-byte line cannot be written.
    const ProgramResult cut =
        CliInChild({"export", sequence, "1", "100000", "-o", saved}, streams.File("stdout"), 8192);
    // The line has 100,000 letters and CR LF. The limit ends the write after 8,192 bytes, so the
    // failure strikes in the middle of the output, where a write straight into the earlier file
    // would already have destroyed it.
    EXPECT_EQ(cut.status, 1);
    // The number is taken from the system's own EFBIG, because the message carries the raw error
    // code.
    EXPECT_EQ(cut.err, CannotWrite(saved, "I/O error " + std::to_string(EFBIG)));
    EXPECT_EQ(ReadBytes(saved), "the earlier stretch\r\n");
    EXPECT_EQ(folder.EntryCount(), 2u) << "the temporary file was left behind";

    // Without the limit the same run replaces the file.
    const ProgramResult whole = Cli({"export", sequence, "1", "100000", "-o", saved});
    // The control run: the same arguments without the limit must succeed, which shows that the
    // limit alone made the first run fail.
    EXPECT_EQ(whole.status, 0);
    EXPECT_EQ(ReadBytes(saved), std::string(100000, 'G') + "\r\n");
    EXPECT_EQ(folder.EntryCount(), 2u);
}

TEST(CliOutput, ExhaustedMemoryIsReportedAndNothingIsWritten) {
    // The sanitizer reserves a vast range of addresses when a program starts, so the limit would
    // stop the program before the code under test runs.
    if (kAddressSanitized) {
        GTEST_SKIP() << "the address sanitizer cannot run under an address-space limit";
    }
    TempFolder folder;
    // 256 MB of NUL bytes hold no letter, but the loader makes room for a
    // file's size before reading it, which 128 MB of address space cannot.
    const std::string sequence = folder.File("huge.seq");
    // A sparse file has its full size without taking the space on disk, so the test stays cheap
    // although the loader sees 268,435,456 bytes.
    MakeSparseFile(sequence, 256LL << 20);
    const std::string stretch = folder.File("stretch.txt");
    // The file-size limit is passed as infinite to reach the last parameter. The address space is
    // set to 134,217,728 bytes, half of the file's size.
    const ProgramResult run = CliInChild({"export", sequence, "1", "10", "-o", stretch},
                                         folder.File("stdout"), RLIM_INFINITY, 128 << 20);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tessaly-cli: Out of memory.\n");
    EXPECT_FALSE(std::filesystem::exists(stretch));
    EXPECT_EQ(folder.EntryCount(), 2u);  // the sequence and the captured output
}

TEST(CliOutput, AMapBeyondTheMemoryBudgetFailsAndWritesNothing) {
    if (kAddressSanitized) {
        GTEST_SKIP() << "the address sanitizer cannot run under an address-space limit";
    }
    // PBAD30 has 22 GATC sites; 40 entries cutting at all of them would
    // repeat each cut 2^40 - 2 times. Under 256 MB of address space the
    // build's budget is what that limit leaves.
    TempFolder folder;
    // Identical entries are the quickest way to a huge map: with k of them the repeats of each
    // shared cut grow as 2^k - 2, which for 40 is over a million million.
    const std::vector<std::string> lines(40, "Yes\tMboI\tGATC\t-1\t100000");
    const std::string conditions = folder.Write("gatc.rfl", ConditionsFile(lines));
    const std::string report = folder.File("report.F");
    const std::string bed = folder.File("map.bed");
    const std::string picture = folder.File("map.png");
    // All three kinds of output are asked for, so the count of entries below shows that none of
    // them was started or left behind.
    const ProgramResult run = CliInChild({"map", kExamples + "/SEQ/PBAD30.SEQ", conditions, "-o",
                                          report, "--bed", bed, "--picture", picture},
                                         folder.File("stdout"), RLIM_INFINITY, 256 << 20);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tessaly-cli: Out of memory.\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(folder.EntryCount(), 2u);  // the conditions and the captured output
}

TEST(CliOutput, AMapOfMillionsOfRegionsIsWrittenAsItGoes) {
    if (kAddressSanitized) {
        GTEST_SKIP() << "the address sanitizer cannot run under an address-space limit";
    }
    // k entries cutting at the same 22 sites give 23 + 22 (2^k - 2) regions:
    // for 16, 1,441,771 regions, 11.5 MB as a list, whose rows made as texts
    // first took about 200 MB; the explanation of 12 entries, held for all
    // regions first, took 17 MB more than its map. Written as they are made,
    // both fit with their builds into a few times their lists.
    struct Case {
        // The k of the formula above: how many identical entries the conditions file repeats.
        int entries;
        bool explain;
        rlim_t addressSpace;
    };
    // The limits are 48 MB and 24 MB of address space. Sixteen entries give 1,441,771 regions;
    // twelve give 23 + 22 x 4094 = 90,091, a smaller map, but one whose explanation has to be
    // written as well.
    const Case cases[] = {{16, false, 48 << 20}, {12, true, 24 << 20}};
    TempFolder folder;
    const std::string sequence = folder.Write("gatc.seq", SequenceFileBytes(TwentyTwoGatcSites()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        const std::string conditions = folder.Write(
            "gatc.rfl", ConditionsFile(std::vector<std::string>(static_cast<std::size_t>(c.entries),
                                                                "Yes\tMboI\tGATC\t-1\t100000")));
        const std::string report = folder.File("report.F");
        std::vector<std::string> arguments = {"map", sequence, conditions, "-o", report};
        if (c.explain) {
            arguments.push_back("--explain");
        }
        const ProgramResult run =
            CliInChild(arguments, folder.File("stdout"), RLIM_INFINITY, c.addressSpace);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        const std::string text = ReadBytes(report);
        // The size is worked out from the formula, as building the expected report of so many rows
        // would cost more than the run it checks.
        const std::size_t rows = 23 + 22 * ((std::size_t{1} << c.entries) - 2);
        const std::string last = std::to_string(rows) + "\t2200\t2300\r\n";
        // The last row must be followed by the report's first separating line, which proves that
        // no row comes after it. Its number, equal to the count of rows, shows that the numbering
        // ran through to the end.
        EXPECT_NE(text.find("\r\n" + last + " \r\n"), std::string::npos);
        // The explanation opens a part for the same last region with the word Region. Comparing
        // with c.explain checks both ways: present when asked for, absent otherwise.
        EXPECT_EQ(text.find("\r\nRegion " + last) != std::string::npos, c.explain);
    }
}

}  // namespace
}  // namespace tessaly::testing

namespace tessaly::testing {
namespace {

// Two GenBank records: a circle with GGTCTC at 3 and GAGACC at 13, and a
// linear one with a letter N.
constexpr const char* kTwoRecords =
    "LOCUS       circle   20 bp    DNA     circular SYN\n"
    "FEATURES             Location/Qualifiers\n"
    "     CDS             join(18..20,1..4)\n"
    "                     /label=\"orf\"\n"
    "ORIGIN\n"
    "        1 ttggtctctt ttgagacctt\n"
    "//\n"
    "LOCUS       broken   4 bp    DNA     linear SYN\n"
    "ORIGIN\n"
    "        1 acnt\n"
    "//\n";

TEST(CliSequenceOptions, StrandsTopologyAndRecordsOfTheSitesCommand) {
    if (!ReadsRecordFormats()) {
        GTEST_SKIP() << "this build reads no record formats";
    }
    TempFolder folder;
    const std::string genbank = folder.Write("two.gb", kTwoRecords);
    // The title holds the site as well. If it were read as bases, the positions found would shift
    // and a further match would appear.
    const std::string fasta =
        folder.Write("one.fasta", ">t GGTCTC in the title\nTTGGTCTCTT\nTTGAGACCTT\n");
    // The note about several records goes to standard error, so the positions on standard output
    // stay usable by another program. The cases expect it also when record 1 is asked for by
    // number.
    const std::string took =
        "File " + genbank + " holds 2 records; took record 1, circle (20 bases)\n";
    // GAGACC at 13 is the reverse complement of GGTCTC, so it is found only with both strands and
    // is reported by its position on the written strand. In record 2, acnt, the letter n is the
    // third, and the message counts from 1 accordingly.
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {{"sites", genbank, "GGTCTC"}, 0, "3\n", took},
        {{"sites", genbank, "GGTCTC", "--both-strands"}, 0, "3\n13\n", took},
        {{"sites", genbank, "GGTCTC", "--record", "1", "--both-strands"}, 0, "3\n13\n", took},
        {{"sites", fasta, "GGTCTC", "--both-strands"}, 0, "3\n13\n", ""},
        // TTTT at 9, and across the origin (19, 20, 1, 2) only on a circle.
        {{"sites", fasta, "TTTT"}, 0, "9\n19\n", ""},
        {{"sites", fasta, "TTTT", "--linear"}, 0, "9\n", ""},
        {{"sites", genbank, "TTTT", "--linear"}, 0, "9\n", took},
        {{"sites", genbank, "A", "--record", "2"},
         1,
         "",
         "tessaly-cli: Cannot read file " + genbank +
             ": record 2 has 'n' at position 3; only A, C, G and T can be mapped.\n"},
        {{"sites", genbank, "A", "--record", "3"},
         1,
         "",
         "tessaly-cli: Cannot read file " + genbank + ": it holds 2 records, not 3.\n"},
        {{"sites", fasta, "A", "--record", "2"},
         1,
         "",
         "tessaly-cli: Cannot read file " + fasta + ": it holds 1 record, not 2.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Quoted(c.arguments));
        const ProgramResult run = Cli(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
    // These are wrong whatever the file holds: topologies that contradict each other, a record
    // number below 1 or not a number, an option that export does not have. They give status 2,
    // while record 3 of 2 is found out only by reading the file and gives status 1.
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"sites", fasta, "A", "--linear", "--circular"},
          {"sites", fasta, "A", "--record", "0"},
          {"sites", fasta, "A", "--record", "x"},
          {"export", fasta, "1", "2", "--both-strands"}}) {
        SCOPED_TRACE(Quoted(wrong));
        const ProgramResult run = Cli(wrong);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
    }
}

TEST(CliSequenceOptions, MapTakesTheRecordTopologyAndExplainsItsFeatures) {
    if (!ReadsRecordFormats()) {
        GTEST_SKIP() << "this build reads no record formats";
    }
    TempFolder folder;
    const std::string genbank = folder.Write("two.gb", kTwoRecords);
    // The window from 0 to 100 accepts each fragment of a 20-base record, so the rows show the
    // effect of topology and strands and not of sizes.
    const std::string conditions =
        folder.Write("bsai.rfl", ConditionsFile({"Yes\tBsaI\tGGTCTC\t0\t100"}));
    const auto map = [&](std::vector<std::string> more) {
        std::vector<std::string> arguments{"map", genbank, conditions, "--explain"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return Cli(arguments);
    };
    // The circle: one closing fragment of 20 from 3, split at the origin.
    const ProgramResult circle = map({});
    EXPECT_EQ(circle.status, 0);
    EXPECT_THAT(circle.out, ::testing::HasSubstr("1\t1\t3\r\n2\t3\t20\r\n"));
    EXPECT_THAT(circle.out, ::testing::HasSubstr("Region 1\t1\t3\r\n\tBsaI\t3\t3\t20\r\n"
                                                 "\tFeature\torf, CDS join(18..20,1..4)\r\n"));
    // Linear and both strands: (1, 3), (3, 13) and (13, 20), the last of 8.
    const ProgramResult linear = map({"--linear", "--both-strands"});
    EXPECT_EQ(linear.status, 0);
    EXPECT_THAT(linear.out, ::testing::HasSubstr("1\t1\t3\r\n2\t3\t13\r\n3\t13\t20\r\n"));
    EXPECT_THAT(linear.out, ::testing::HasSubstr("Region 3\t13\t20\r\n\tBsaI\t13\t20\t8\r\n"
                                                 "\tFeature\torf, CDS join(18..20,1..4)\r\n"));
    // The feature is in two parts. Region 3..13 meets it in 1..4, region 13..20 in 18..20, and
    // both name the whole feature. The text runs on to the next heading to show that the feature
    // is listed once.
    EXPECT_THAT(linear.out,
                ::testing::HasSubstr("Region 2\t3\t13\r\n\tBsaI\t3\t13\t10\r\n"
                                     "\tFeature\torf, CDS join(18..20,1..4)\r\nRegion 3"));
}

TEST(CliStreams, ReadsTheSequenceFromStandardInput) {
    TempFolder folder;
    const std::string raw = folder.Write("cuts.seq", SequenceFileBytes(ThreeCuts()));
    const std::string fastaText = ">t GGTCTC in the title\nTTGGTCTCTT\nTTGAGACCTT\n";
    // The same FASTA text under a name ending in .SEQ, to be read with the format given on the
    // command line.
    const std::string fasta = folder.Write("fasta.SEQ", fastaText);
    struct Case {
        std::vector<std::string> arguments;
        std::string input;
        std::string out;
        std::string err = "";
        // Marks cases that a build without the record formats has to pass over.
        bool records = false;  // needs the record formats
    };
    // Read raw, the title gives T, then GGTCTC from position 2, then the three letters t of "in
    // the title"; the bases start at 11, which puts their GGTCTC at 13. Read as FASTA the title is
    // dropped and the site is at 3.
    const std::vector<Case> cases = {
        {{"sites", "-", "C"}, SequenceFileBytes(ThreeCuts()), "10\n40\n70\n"},
        {{"sites", "-", "C", "--format=raw"}, SequenceFileBytes(ThreeCuts()), "10\n40\n70\n"},
        {{"sites", "--", "-", "C"}, SequenceFileBytes(ThreeCuts()), "10\n40\n70\n"},
        // Raw, the title's letters count; as FASTA they do not.
        {{"sites", "-", "GGTCTC"}, fastaText, "2\n13\n"},
        {{"sites", "-", "GGTCTC", "--format", "fasta"}, fastaText, "3\n", "", true},
        {{"sites", fasta, "GGTCTC", "--format", "fasta", "--both-strands"},
         "",
         "3\n13\n",
         "",
         true},
        {{"sites", "-", "GGTCTC", "--format", "genbank", "--both-strands"},
         kTwoRecords,
         "3\n13\n",
         "File standard input holds 2 records; took record 1, circle (20 bases)\n",
         true},
        {{"export", "-", "1", "4", "--output=-"}, "acgtTGCA", "ACGT\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Quoted(c.arguments));
        if (c.records && !ReadsRecordFormats()) {
            // Passes over this case alone; skipping the test would also lose the raw cases, which
            // need no record formats.
            continue;
        }
        const ProgramResult run = RunProgram(kCli, c.arguments, c.input);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
    if (ReadsRecordFormats()) {
        // A file is named in the message by its path, and input without a path as "standard
        // input", so the failure still says what was being read.
        const ProgramResult wrong = RunProgram(
            kCli, {"sites", "-", "A", "--format", "genbank", "--record", "2"}, kTwoRecords);
        EXPECT_EQ(wrong.status, 1);
        EXPECT_EQ(wrong.err,
                  "tessaly-cli: Cannot read file standard input: record 2 has 'n' at position 3; "
                  "only A, C, G and T can be mapped.\n");
    }
    // Through a pipe, whose size is not known ahead.
    const ProgramResult piped =
        RunProgram("/bin/sh", {"-c", "cat '" + raw + "' | '" + kCli + "' sites - C"});
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, "10\n40\n70\n");
}

TEST(CliStreams, WritesStandardOutputForADashAndTakesOptionsWithEquals) {
    TempFolder folder;
    const std::string sequence = folder.Write("cuts.seq", SequenceFileBytes(ThreeCuts()));
    const std::string good = folder.Write("good.rfl", ConditionsFile({"Yes\tCee\tC\t25\t35"}));
    // One expected text serves both runs below: the dash and the long option with an equals sign
    // may change only where the report goes.
    const std::string report = ExpectedReport({{10, 40}, {40, 70}}, "cuts.seq", {"Cee\tC\t25\t35"});
    const ProgramResult dash = Cli({"map", sequence, good, "-o", "-"});
    EXPECT_EQ(dash.status, 0);
    EXPECT_EQ(dash.out, report);
    const ProgramResult equals = Cli({"map", sequence, good, "--output=" + folder.File("r.F")});
    EXPECT_EQ(equals.status, 0);
    EXPECT_EQ(equals.out, "");
    EXPECT_EQ(ReadBytes(folder.File("r.F")), report);
    // Read from standard input, the report names the file "-".
    const ProgramResult piped =
        RunProgram(kCli, {"map", "-", good, "--explain"}, SequenceFileBytes(ThreeCuts()));
    EXPECT_EQ(piped.status, 0);
    EXPECT_THAT(piped.out, ::testing::HasSubstr("File\t-\r\n"));
    const ProgramResult picture =
        Cli({"gel", kExamples + "/SEQ/PBAD30.SEQ", kExamples + "/RFL/PBAD30.RFL", "--output=-"});
    EXPECT_EQ(picture.status, 0);
    // The opening bytes are the signature of a PNG file, so a picture can go to standard output
    // unchanged, with nothing printed before it.
    EXPECT_TRUE(picture.out.starts_with("\x89PNG\r\n")) << picture.err;
    // The sequence, the conditions and r.F. A dash taken for a file name would not show in this
    // folder's count unless the file were made here.
    EXPECT_EQ(folder.EntryCount(), 3u) << "no file named - is made";
}

TEST(CliStreams, AFailureNamesTheFileItConcerns) {
    // The file the operation failed on, and whether it was read or written.
    TempFolder folder;
    const std::string sequence = kExamples + "/SEQ/PBAD30.SEQ";
    const std::string conditions = kExamples + "/RFL/PBAD30.RFL";
    // The inputs are good, so the only thing left to fail is the target. Its folder does not
    // exist, which gives "Invalid filename".
    const ProgramResult run = Cli({"map", sequence, conditions, "-o", "/no/such/dir/x"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "tessaly-cli: cannot write /no/such/dir/x: Invalid filename.\n");
    // Here the folder exists and only the file is missing, which gives the other message, "File
    // not found", and the verb for reading.
    const ProgramResult missing = Cli({"map", sequence, folder.File("none.RFL")});
    EXPECT_EQ(missing.err, CannotRead(folder.File("none.RFL"), "File not found"));
}

// The first `count` fields of each line of `rows`, LF-ended.
std::string FirstFields(const std::string& rows, std::size_t count) {
    std::string kept;
    std::istringstream in(rows);
    for (std::string line; std::getline(in, line);) {
        std::size_t end = 0;
        for (std::size_t field = 0; field < count && end != std::string::npos; ++field) {
            // Each pass moves end to the next tab. For the fields a, b and c with a count of 2 it
            // stops at the tab after b and keeps a and b. A line with fewer fields drives it to
            // npos, and the line is kept whole.
            end = line.find('\t', end == 0 ? 0 : end + 1);
        }
        kept += line.substr(0, end) + "\n";
    }
    return kept;
}

// The last two fields of the row that starts with `start`: distance, band.
std::pair<double, int> BandOfRow(const std::string& rows, const std::string& start) {
    // The LF in front ties the match to the start of a line. A row on the very first line is
    // therefore not found, so the text passed in needs a line or at least an LF before the row.
    const std::size_t at = rows.find("\n" + start);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no row " << start;
        // The failure is recorded without ending the test, and the zeros let the caller go on to
        // its other checks.
        return {0, 0};
    }
    const std::string line = rows.substr(at + 1, rows.find('\n', at + 1) - at - 1);
    // Counting from the end makes the lookup independent of how many fields come first: the last
    // tab opens the band number and the one before it opens the distance.
    const std::size_t bandTab = line.rfind('\t');
    const std::size_t distanceTab = line.rfind('\t', bandTab - 1);
    return {std::stod(line.substr(distanceTab + 1, bandTab - distanceTab - 1)),
            std::stoi(line.substr(bandTab + 1))};
}

TEST(CliGel, DrawsTheLanesAndListsTheirBands) {
    TempFolder folder;
    const std::string sequence = kExamples + "/SEQ/PBAD30.SEQ";
    const std::string conditions = kExamples + "/RFL/PBAD30.RFL";
    const std::string png = folder.File("gel.png");
    const std::string svg = folder.File("gel.svg");
    const ProgramResult run =
        Cli({"gel", sequence, conditions, "-o", png, "--svg", svg, "--bands"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // Compares lane, ends, size and the window's verdict as text, and leaves out distance and
    // band, which are checked further on by their order instead of by exact figures.
    const std::string rows = FirstFields(run.out, 5);
    EXPECT_TRUE(rows.starts_with("Ladder\t-\t-\t10000\t-\n")) << run.out;
    // DraI cuts at 1163, 3074 and 4222; its window is 1700 to 2000.
    EXPECT_NE(rows.find("DraI\t1163\t3074\t1911\tYes\n"
                        "DraI\t3074\t4222\t1148\tNo\n"
                        "DraI\t4222\t1163\t1864\tYes\n"),
              std::string::npos)
        << run.out;
    // The lane All cuts with the checked enzymes together: SspI at 837 and AvaI at 1140 are
    // neighbours there, 303 bases apart. No window applies to it, hence the dash.
    EXPECT_NE(rows.find("\nAll\t837\t1140\t303\t-\n"), std::string::npos);
    EXPECT_EQ(run.out.find("EcoRI"), std::string::npos) << "unchecked entries have no lane";
    // 1911 and 1864 bp run as DraI's first band from the well, 1148 bp below.
    const auto [d1911, band1911] = BandOfRow(run.out, "DraI\t1163\t3074\t1911\t");
    const auto [d1864, band1864] = BandOfRow(run.out, "DraI\t4222\t1163\t1864\t");
    const auto [d1148, band1148] = BandOfRow(run.out, "DraI\t3074\t4222\t1148\t");
    EXPECT_EQ(band1911, 1);
    EXPECT_EQ(band1864, 1);
    EXPECT_EQ(band1148, 2);
    EXPECT_EQ(d1911, d1864);
    EXPECT_LT(d1911, d1148);
    EXPECT_TRUE(ReadBytes(png).starts_with("\x89PNG\r\n"));
    EXPECT_NE(ReadBytes(svg).find("<svg"), std::string::npos);
    // Linear: DraI's closing fragment becomes two end fragments.
    const ProgramResult linear = Cli({"gel", sequence, conditions, "--bands", "--linear"});
    const std::string linearRows = FirstFields(linear.out, 5);
    // The circle's closing fragment of 1864 falls into 1..1163 and 4222..4923. The first has 1163
    // - 1 = 1162 bases up to the cut; the second has 4923 - 4222 + 1 = 702, as it includes the
    // last base.
    EXPECT_NE(linearRows.find("DraI\t1\t1163\t1162\tNo\nDraI\t1163\t3074"), std::string::npos)
        << linear.out;
    EXPECT_NE(linearRows.find("DraI\t4222\t4923\t702\tNo\n"), std::string::npos);
}

TEST(CliGel, RunsTheLadderAndAgaroseAskedFor) {
    TempFolder folder;
    const std::string sequence = kExamples + "/SEQ/PBAD30.SEQ";
    const std::string conditions = kExamples + "/RFL/PBAD30.RFL";
    // Listing the ladders is complete in itself, so the command accepts it without a sequence or
    // conditions.
    const ProgramResult names = Cli({"gel", "--list-ladders"});
    EXPECT_EQ(names.status, 0);
    EXPECT_EQ(names.out,
              "1 kb\n1 kb Plus\n100 bp\n100 bp Plus\n50 bp\nlambda HindIII\n"
              "lambda EcoRI+HindIII\n");
    // The second line differs from a built-in name only in its case. The list that follows shows
    // it taking that ladder's place, third in order, while the new name is added at the end.
    const std::string own = folder.Write("mine.txt", "Mine\t700:5 300:5\n100 BP\t250:1\n");
    const ProgramResult mine = Cli({"gel", "--list-ladders", "--ladders", own});
    EXPECT_EQ(mine.out,
              "1 kb\n1 kb Plus\n100 BP\n100 bp Plus\n50 bp\nlambda HindIII\n"
              "lambda EcoRI+HindIII\nMine\n");

    // Run without the user's file, so "100 BP" has to find the built-in ladder in spite of its
    // case: the rows go from 1517 to 100 and not to the single 250 of the user's version.
    const ProgramResult small =
        Cli({"gel", sequence, conditions, "--bands", "--ladder", "100 BP", "--agarose", "2"});
    EXPECT_EQ(small.status, 0) << small.err;
    const std::string rows = FirstFields(small.out, 5);
    EXPECT_TRUE(rows.starts_with("Ladder\t-\t-\t1517\t-\n")) << small.out;
    EXPECT_NE(rows.find("Ladder\t-\t-\t100\t-\n"), std::string::npos);
    // On 2 % the 1911 bp fragment stays nearer the well than on 1 %.
    const ProgramResult usual = Cli({"gel", sequence, conditions, "--bands"});
    // Only the direction is checked, not the distances: the same fragment must travel less far in
    // the denser gel.
    EXPECT_LT(BandOfRow(small.out, "DraI\t1163\t3074\t1911\t").first,
              BandOfRow(usual.out, "DraI\t1163\t3074\t1911\t").first);
    // The user's ladder, and a tolerance that merges more.
    const ProgramResult user = Cli({"gel", sequence, conditions, "--bands", "--ladders", own,
                                    "--ladder", "mine", "--tolerance", "50"});
    EXPECT_EQ(user.status, 0) << user.err;
    EXPECT_TRUE(FirstFields(user.out, 5).starts_with("Ladder\t-\t-\t700\t-\nLadder\t-\t-\t300"));
    // The highest band number in the lane All, which serves as its number of bands. It is 0 when
    // the lane is absent.
    const auto bandsOfAll = [](const std::string& out) {
        int most = 0;
        for (std::size_t at = out.find("\nAll\t"); at != std::string::npos;
             at = out.find("\nAll\t", at + 1)) {
            // The text is cut at the LF before the row, so the search for a row start finds this
            // row first and not an earlier one of the lane.
            most = std::max(most, BandOfRow(out.substr(at), "All\t").second);
        }
        return most;
    };
    // A wider tolerance joins neighbouring sizes, so the same fragments end up in fewer bands.
    EXPECT_LT(bandsOfAll(user.out), bandsOfAll(usual.out));

    struct Refused {
        std::vector<std::string> arguments;
        std::string message;
    };
    // Only the opening of each message is compared, as the first one goes on to list the known
    // ladders. The last case shows that one argument beside the listing option is still refused.
    const Refused refused[] = {
        {{"gel", sequence, conditions, "--bands", "--ladder", "2 kb"},
         "tessaly-cli: There is no ladder named '2 kb'; the ladders known are '1 kb', "},
        {{"gel", sequence, conditions, "--bands", "--agarose", "4"},
         "tessaly-cli: --agarose takes a percentage from 0.5 to 3, such as 1 or 1.5, not '4'"},
        {{"gel", sequence, conditions, "--bands", "--agarose", "0.4"},
         "tessaly-cli: --agarose takes a percentage from 0.5 to 3"},
        {{"gel", sequence, conditions, "--bands", "--ladders", folder.Write("bad.txt", "A 1:1\n")},
         "tessaly-cli: Cannot read file " + folder.File("bad.txt") + ": line 1 has no tab"},
        {{"gel", sequence, "--list-ladders"}, "tessaly-cli: gel takes 2 arguments, not 1"},
    };
    for (const Refused& r : refused) {
        const ProgramResult result = Cli(r.arguments);
        // Misuse and failed operations are mixed in this table, so the test asks only that the
        // status is not 0.
        EXPECT_NE(result.status, 0) << r.message;
        EXPECT_TRUE(result.err.starts_with(r.message)) << result.err;
    }
}

TEST(CliGel, RefusesWhatItCannotDraw) {
    TempFolder folder;
    const std::string sequence = kExamples + "/SEQ/PBAD30.SEQ";
    const std::string bad = folder.Write("bad.rfl", ConditionsFile({"Yes\tDraI\tTTTAAA\tx\t9"}));
    // The first two cases are misuse, status 2: no output of any kind was asked for, or an
    // argument is missing. The other two fail while working, on a missing file and on a size that
    // is no number, with status 1.
    const struct {
        std::vector<std::string> arguments;
        int status;
    } cases[] = {
        {{"gel", sequence, kExamples + "/RFL/PBAD30.RFL"}, 2},  // nothing to write
        {{"gel", sequence}, 2},
        {{"gel", folder.File("missing.SEQ"), kExamples + "/RFL/PBAD30.RFL", "--bands"}, 1},
        {{"gel", sequence, bad, "-o", folder.File("bad.png")}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Quoted(c.arguments));
        const ProgramResult run = Cli(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err, "");
    }
    // The size is found to be wrong before the picture's file is made, so nothing may stand at its
    // path.
    EXPECT_FALSE(std::filesystem::exists(folder.File("bad.png")));
}

TEST(CliCuts, ListsTheEnzymesThatCutSoOftenAndWritesThemAsACatalogue) {
    TempFolder folder;
    const std::string sequencePath = kExamples + "/SEQ/PBAD30.SEQ";
    const std::string cataloguePath = kExamples + "/PATTERNS/COMMON.TXT";
    // The sequence and the catalogue are read with the program's own loaders, but the cuts are
    // counted by a plain reference routine, so the expected lists do not depend on the search
    // under test.
    Sequence sequence;
    NullProgressSink progress;
    LoadSequence(sequencePath, sequence, progress);
    ConditionsList catalogue;
    ReadEnzymeList(cataloguePath, catalogue);
    const struct {
        std::vector<std::string> bounds;
        // Both bounds are inclusive. Without options they span 0 to the largest 64-bit number, so
        // enzymes that do not cut are listed too; a largest count of 0 leaves only those.
        int64_t least;
        int64_t most;
    } cases[] = {
        {{}, 0, INT64_MAX},
        {{"--min", "1", "--max", "1"}, 1, 1},
        {{"--max", "0"}, 0, 0},
        {{"--min", "2", "--max", "3"}, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Quoted(c.bounds));
        std::vector<std::string> arguments{"cuts", sequencePath, cataloguePath, "-o",
                                           folder.File("chosen.TXT")};
        arguments.insert(arguments.end(), c.bounds.begin(), c.bounds.end());
        const ProgramResult run = Cli(arguments);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        std::string expected;
        std::string writtenCatalogue;
        // Walks the catalogue in its own order, which both outputs must keep: the enzymes are
        // selected, not sorted by name or by count.
        for (const EnzymeEntry& entry : catalogue.entries) {
            const auto count =
                static_cast<int64_t>(PlainDigestSites(entry.site, sequence, {}).size());
            if (c.least <= count && count <= c.most) {
                // The two outputs differ in form: the listing has one LF-ended row with the count,
                // while the catalogue file has the name and the site on two CR LF lines and no
                // count.
                expected += entry.name + "\t" + entry.site + "\t" + std::to_string(count) + "\n";
                writtenCatalogue += entry.name + "\r\n" + entry.site + "\r\n";
            }
        }
        EXPECT_EQ(run.out, expected);
        EXPECT_EQ(ReadBytes(folder.File("chosen.TXT")), writtenCatalogue);
    }
    // A bound has to be a whole number that is not negative, and the catalogue cannot be left out.
    // These are faults of the command line, so the status is 2.
    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"cuts", sequencePath, cataloguePath, "--min", "x"},
          {"cuts", sequencePath, cataloguePath, "--max", "-1"},
          {"cuts", sequencePath}}) {
        SCOPED_TRACE(Quoted(wrong));
        EXPECT_EQ(Cli(wrong).status, 2);
    }
}

}  // namespace
}  // namespace tessaly::testing
