// SPDX-License-Identifier: GPL-3.0-or-later
// tessaly-cli locate run as the built program: the gel read back into the
// candidate stretches, the derived conditions and the next digests, and
// every way a request can be refused with nothing written.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/oracles.h"
#include "support/temp_folder.h"

namespace tessaly::testing {
namespace {

const std::string kCli = TESSALY_CLI_PATH;
const std::string kHeader = "Usage\tEnzyme\tSite\tMin. Size\tMax. Size\r\n";
const std::string kBandsHeader = "Enzyme\tObserved Size\r\n";

// 100 bases on a circle: "G" at 20 and 50 (fragments of 30 and 70), "T" at
// 10 and 80 (70 and 30).
struct LocateFixture {
    TempFolder folder;
    std::string sequence = folder.Write(
        "two cuts.seq", MarkedSequence(100, {{20, 'G'}, {50, 'G'}, {10, 'T'}, {80, 'T'}}) + "\r\n");
    std::string conditions =
        folder.Write("c.RFL", kHeader + "Yes\tGee\tG\t0\t0\r\nNo\tTee\tT\t0\t0\r\n");
    // The fragment of 70 grew to about 90.
    std::string observed = folder.Write("grew.GEL", kBandsHeader + "gee\t30\r\nGEE\t90\r\n");
    std::string catalogue = folder.Write("cat.txt", "Ay\r\nA\r\nTee\r\nT\r\nCee\r\nC\r\n");
    // 20 bases holding one G, 5 from the start: put in reversed, its C
    // would not cut.
    std::string insert = folder.Write("insert.seq", "AAAAGAAAAAAAAAAAAAAA\r\n");
    std::string noLetters = folder.Write("empty.seq", "\r\n");
};

TEST(CliLocate, AKnownInsertIsPlacedAndItsOrientationNamed) {
    LocateFixture f;
    // After 60 the insert as written cuts the fragment of 70 (50..119) at
    // 60 + 5 into 15 and 75; reversed it only grows it to 90.
    const std::string observed =
        f.folder.Write("cut.GEL", kBandsHeader + "Gee\t30\r\nGee\t15\r\nGee\t75\r\n");
    const ProgramResult run =
        RunProgram(kCli, {"locate", f.sequence, f.conditions, observed, "--smallest", "10",
                          "--tolerance", "0", "--insert", f.insert, "--explain"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Number of Fragment\tBeginning\tEnd\r\n1\t60\t60\r\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Insert orientation\r\n1\tas written\r\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.err.find("Gee: insertion of 20 bp as written turns 70 into 15 + 75"),
              std::string::npos)
        << run.err;
    const std::string grew = f.folder.Write("grew20.GEL", kBandsHeader + "Gee\t30\r\nGee\t90\r\n");
    const ProgramResult reversed =
        RunProgram(kCli, {"locate", f.sequence, f.conditions, grew, "--smallest", "10",
                          "--tolerance", "0", "--insert", f.insert, "--next", f.catalogue});
    ASSERT_EQ(reversed.status, 0) << reversed.err;
    EXPECT_NE(reversed.out.find("\treversed\r\n"), std::string::npos) << reversed.out;
    // The insert's letters known, Tee's lane is read as Locate would read
    // it: reversed, the insert's T's cut it wherever it lies.
    EXPECT_NE(reversed.out.find("Next digest\r\nTee\tT\t4\r\nAy\tA\t64\r\n"), std::string::npos)
        << reversed.out;
}

TEST(CliLocate, WritesTheCandidatesAsAReportWithTheDerivedConditions) {
    LocateFixture f;
    const std::string derived = f.folder.File("derived.RFL");
    const ProgramResult run =
        RunProgram(kCli, {"locate", f.sequence, f.conditions, f.observed, "--smallest", "10",
                          "--explain", "--next", f.catalogue, "-o", derived});
    ASSERT_EQ(run.status, 0) << run.err;
    // An insertion after 50..100 or 1..19 grows the fragment of 70; its
    // window lets 20 through besides. Tee, whose lane was not read, and the
    // next digest: of Tee's fragments, 70 holds 40 candidates and 30 holds
    // 30, and the pieces of a few bases an insert cuts into at its T's run
    // with neither band; A cuts everywhere and C nowhere, telling nothing.
    EXPECT_EQ(run.out,
              "Number of Fragment\tBeginning\tEnd\r\n1\t1\t19\r\n2\t50\t100\r\n \r\n \r\n"
              "File\ttwo cuts.seq\r\n \r\nEnzyme\tSite\tMin. Size\tMax. Size\r\n"
              "Gee\tG\t69\t71\r\n"
              "Next digest\r\nTee\tT\t40\r\n");
    // The insert may also hold G sites: its junction fragments then go to
    // the bands.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n') + 1), "Gee: predicted 30, 70; seen 30, 90\n");
    EXPECT_NE(run.err.find("Gee: insertion of 15..26 bp turns 70 into the band of 90\n"),
              std::string::npos);
    EXPECT_NE(run.err.find("Gee: insertion of 16 bp or more that holds sites turns 70 into one "
                           "junction fragment in the band of 90, the other too short to show\n"),
              std::string::npos);
    EXPECT_EQ(run.err.substr(run.err.rfind("The windows")),
              "The windows also let through 20..20\n");
    EXPECT_EQ(ReadBytes(derived), kHeader + "Yes\tGee\tG\t69\t71\r\nNo\tTee\tT\t0\t0\r\n");

    // The map of the derived conditions holds the candidates.
    const ProgramResult map = RunProgram(kCli, {"map", f.sequence, derived});
    EXPECT_EQ(map.out.substr(0, map.out.find(" \r\n")),
              "Number of Fragment\tBeginning\tEnd\r\n1\t1\t20\r\n2\t50\t100\r\n");
}

TEST(CliLocate, AKnownLengthAndTheToleranceNarrowTheAnswer) {
    LocateFixture f;
    const auto locate = [&](std::vector<std::string> options) {
        std::vector<std::string> arguments = {"locate",   f.sequence,   f.conditions,
                                              f.observed, "--smallest", "10"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return RunProgram(kCli, arguments);
    };
    EXPECT_EQ(locate({"--insertion", "20"}).status, 0);
    // 90 holds 88..91 at 2 %: 20 is too short, and no deletion grows a fragment.
    const ProgramResult tight = locate({"--insertion", "10", "--tolerance", "2"});
    EXPECT_EQ(tight.status, 1);
    EXPECT_EQ(tight.err,
              "tessaly-cli: No single change explains these bands (lanes that disagree: Gee)\n");
    EXPECT_EQ(locate({"--deletion=20"}).status, 1);
}

TEST(CliLocate, BandsNothingFitsNameTheClosestChangeAndTheBandToMove) {
    TempFolder folder;
    // The sample gel with SspI's band of 1227 misread as 1500.
    const std::string observed = folder.Write(
        "misread.GEL", kBandsHeader +
                           "DraI\t1900\r\nDraI\t2450\r\nAvaI\t1150\r\nAvaI\t1950\r\nAvaI\t3100\r\n"
                           "SspI\t700\r\nSspI\t780\r\nSspI\t850\r\nSspI\t1500\r\nSspI\t2650\r\n");
    const ProgramResult run = RunProgram(kCli, {"locate", TESSALY_EXAMPLES_DIR "/SEQ/PBAD30.SEQ",
                                                TESSALY_EXAMPLES_DIR "/RFL/PBAD30.RFL", observed});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // An insert of unknown letters may hold sites: its length has no end.
    EXPECT_EQ(run.err,
              "tessaly-cli: No single change explains these bands (lanes that disagree: DraI, "
              "SspI)\nThe closest: an insertion of 1100 bp or more after 3074..4110 explains "
              "DraI and AvaI; SspI's band 1500 would need to be 1227 \xC2\xB1 7 %\n");
}

TEST(CliLocate, RefusesWhatItCannotReadAndWritesNothing) {
    LocateFixture f;
    const std::string unknown = f.folder.Write("unknown.GEL", kBandsHeader + "Tee\t30\r\n");
    const std::string badSize = f.folder.Write("size.GEL", kBandsHeader + "Gee\t3o\r\n");
    const std::string apart =
        f.folder.Write("apart.GEL", kBandsHeader + "Gee\t10\r\nGee\t10\r\nGee\t10\r\n");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{unknown},
         1,
         "tessaly-cli: Cannot read file " + unknown +
             ": line 2 names 'Tee', which is no checked entry.\n"},
        {{badSize},
         1,
         "tessaly-cli: Cannot read file " + badSize +
             ": line 2: '3o' is not a valid integer "
             "value.\n"},
        // 30 and 70 would show, and only one of them can change.
        {{apart, "--smallest", "10"},
         1,
         "tessaly-cli: No single change explains these bands (lanes that disagree: Gee)\n"},
        {{f.observed, "--tolerance", "51"},
         2,
         "tessaly-cli: --tolerance takes a percentage from 0 to 50, such as 7 or 7.5, not '51' "
         "(see 'tessaly-cli locate --help')\n"},
        {{f.observed, "--insertion", "5", "--deletion", "4"},
         2,
         "tessaly-cli: --insertion and --deletion exclude each other (see 'tessaly-cli locate "
         "--help')\n"},
        {{f.observed, "--smallest", "1e2"},
         2,
         "tessaly-cli: --smallest takes a size in base pairs from 0 up, not '1e2' (see "
         "'tessaly-cli locate --help')\n"},
        {{f.observed, "--insert", f.insert, "--deletion", "4"},
         2,
         "tessaly-cli: --insert and --deletion exclude each other (see 'tessaly-cli locate "
         "--help')\n"},
        {{f.observed, "--insert-record", "2"},
         2,
         "tessaly-cli: --insert-record needs --insert (see 'tessaly-cli locate --help')\n"},
        {{f.observed, "--insert", f.noLetters},
         1,
         "tessaly-cli: The insert " + f.noLetters + " holds no bases.\n"},
        {{f.observed, "--insert", f.folder.File("missing.seq")}, 1, ""},
        {{f.folder.File("missing.GEL")}, 1, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"locate", f.sequence, f.conditions};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        arguments.insert(arguments.end(), {"-o", f.folder.File("never.RFL")});
        const ProgramResult run = RunProgram(kCli, arguments);
        EXPECT_EQ(run.status, c.status) << c.err;
        if (!c.err.empty()) {
            EXPECT_EQ(run.err, c.err);
        }
        EXPECT_EQ(run.out, "");
    }
    // The sequence, the conditions, the catalogue, the observed bands, the
    // two inserts and the three bad ones: nothing else was written.
    EXPECT_EQ(f.folder.EntryCount(), 9U);
}

}  // namespace
}  // namespace tessaly::testing
