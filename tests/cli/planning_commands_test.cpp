// SPDX-License-Identifier: GPL-3.0-or-later
// The planning commands and outputs beside the report: suggest, and map's
// --explain and --bed, run as the built program.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/oracles.h"
#include "support/temp_folder.h"

namespace tessaly::testing {
namespace {

// Runs the built program on small files in a temporary folder and compares exit status, stdout,
// stderr and written files with exact text. The sequences have their cut sites at chosen
// positions, so each fragment size and region can be worked out by hand. Where one command's
// output is meant as another's input, the test passes it on: suggest's conditions go to map, and a
// converted catalogue goes to suggest.
const std::string kCli = TESSALY_CLI_PATH;

// 100 bases: "C" at 10, 40, 70; "G" at 30 and 90; "T" at 50 alone.
std::string HundredBases() {
    // Read as a circle, C gives fragments of 30, 30 and 40, the last from 70 round to 10, and G
    // gives 60 and 40. The single T leaves one fragment as long as the sequence.
    return MarkedSequence(100, {{10, 'C'}, {40, 'C'}, {70, 'C'}, {30, 'G'}, {90, 'G'}, {50, 'T'}}) +
           "\r\n";
}

// Name and site take turns by line, so the blank line is the site of "Empty": an entry without a
// site must neither shift the pairs after it nor be chosen.
const std::string kCatalogue = "Cee\r\nC\r\nEmpty\r\n\r\nGee\r\nG\r\nTee\r\nT\r\n";
const std::string kHeader = "Usage\tEnzyme\tSite\tMin. Size\tMax. Size\r\n";

TEST(CliSuggest, ChoosesThePanelAndWritesItAsConditions) {
    TempFolder folder;
    const std::string sequence = folder.Write("cuts one.seq", HundredBases());
    const std::string catalogue = folder.Write("cat.txt", kCatalogue);
    const std::string panel = kHeader + "Yes\tCee\tC\t27\t33\r\nYes\tGee\tG\t56\t64\r\n";
    // Cee's window holds both fragments of 30, 10..40 and 40..70; position 40 is shared and counts
    // once, so 61 positions remain. Gee's fragment 30..90 cuts that down to 30..40 and 40..70,
    // which is 41.
    const std::string steps =
        "1. Cee: fragment 10..40, size 30; window 27..33; map: 2 regions, 61 positions\n"
        "2. Gee: fragment 30..90, size 60; window 56..64; map: 2 regions, 41 positions\n";

    // The panel goes to stdout and the steps to stderr, so redirected output is a conditions file
    // with nothing else in it.
    const ProgramResult toStdout = RunProgram(kCli, {"suggest", sequence, catalogue, "35", "38"});
    EXPECT_EQ(toStdout.status, 0);
    EXPECT_EQ(toStdout.out, panel);
    EXPECT_EQ(toStdout.err, steps);

    // Written to a file, the panel opens and builds to the map it promised:
    // 30..40 and 40..70, which hold the target.
    const std::string conditions = folder.File("panel.RFL");
    const ProgramResult toFile =
        RunProgram(kCli, {"suggest", sequence, catalogue, "35", "38", "-o", conditions});
    EXPECT_EQ(toFile.status, 0);
    EXPECT_EQ(toFile.out, "");
    EXPECT_EQ(ReadBytes(conditions), panel);
    const ProgramResult map = RunProgram(kCli, {"map", sequence, conditions});
    EXPECT_EQ(map.status, 0);
    // The first line holding a single space ends the table of regions, and the rest of the report
    // is left out of the comparison.
    EXPECT_EQ(map.out.substr(0, map.out.find(" \r\n")),
              "Number of Fragment\tBeginning\tEnd\r\n1\t30\t40\r\n2\t40\t70\r\n");

    // One enzyme asked for; and windows of 2.5 %, one narrower either side.
    const ProgramResult one =
        RunProgram(kCli, {"suggest", sequence, catalogue, "35", "38", "-n", "1"});
    // The first step is the same as in the full panel: asking for fewer enzymes cuts the list
    // short.
    EXPECT_EQ(one.out, kHeader + "Yes\tCee\tC\t27\t33\r\n");
    const ProgramResult wide =
        RunProgram(kCli, {"suggest", sequence, catalogue, "35", "38", "--tolerance", "2.5"});
    EXPECT_EQ(wide.status, 0);
    // 2.5 % of 30 is 0.75, giving 29.25..30.75; rounded outward and one base wider on each side
    // that is 28..32. For 60 it is 58.5..61.5, and so 57..63.
    EXPECT_EQ(wide.out, kHeader + "Yes\tCee\tC\t28\t32\r\nYes\tGee\tG\t57\t63\r\n");
}

TEST(CliSuggest, ReportsWhenNothingHelpsAndRefusesBadRequests) {
    TempFolder folder;
    const std::string sequence = folder.Write("cuts.seq", HundredBases());
    const std::string onlyT = folder.Write("t.txt", "Tee\r\nT\r\n");
    const ProgramResult nothing = RunProgram(kCli, {"suggest", sequence, onlyT, "60", "95"});
    // Finding no helpful enzyme is an answer and not a failure: the status is 0, and stdout still
    // holds the header, which makes it a conditions file without entries.
    EXPECT_EQ(nothing.status, 0);
    EXPECT_EQ(nothing.out, kHeader);
    EXPECT_EQ(nothing.err,
              "No enzyme of the catalogue makes the map of 60..95 smaller than the whole "
              "sequence\n");

    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string err;
    };
    // Status 2 goes with options the command line refuses, and those messages point to the help;
    // status 1 goes with requests that fail on their data. A position that is no number belongs to
    // the second kind. Positions count from 1, so 0 lies outside, as does 101 of 100. "2.5555" is
    // within the range and is refused for its form.
    const std::vector<Case> cases = {
        {{sequence, onlyT, "0", "5"},
         1,
         "tessaly-cli: The stretch 0..5 does not lie inside the sequence of 100 bases.\n"},
        {{sequence, onlyT, "50", "101"},
         1,
         "tessaly-cli: The stretch 50..101 does not lie inside the sequence of 100 bases.\n"},
        {{sequence, onlyT, "x", "5"}, 1, "tessaly-cli: 'x' is not a valid integer value.\n"},
        {{sequence, folder.File("none.txt"), "1", "5"},
         1,
         "tessaly-cli: cannot read " + folder.File("none.txt") + ": File not found.\n"},
        {{sequence, onlyT, "1", "5", "-n", "0"},
         2,
         "tessaly-cli: -n takes a whole number of enzymes from 1 up, not '0' (see "
         "'tessaly-cli suggest --help')\n"},
        {{sequence, onlyT, "1", "5", "--tolerance", "101"},
         2,
         "tessaly-cli: --tolerance takes a percentage from 0 to 100, such as 5 or 2.5, not "
         "'101' (see 'tessaly-cli suggest --help')\n"},
        {{sequence, onlyT, "1", "5", "--tolerance", "2.5555"},
         2,
         "tessaly-cli: --tolerance takes a percentage from 0 to 100, such as 5 or 2.5, not "
         "'2.5555' (see 'tessaly-cli suggest --help')\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"suggest"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ProgramResult run = RunProgram(kCli, arguments);
        EXPECT_EQ(run.status, c.status) << c.err;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
}

TEST(CliMapExtras, ExplainsEachRegionAndWritesTheRegionsAsBed) {
    TempFolder folder;
    // The space in the name matters for the BED file below, whose columns must not be broken up by
    // it.
    const std::string sequence = folder.Write("cuts one.seq", HundredBases());
    // Cee keeps (10, 40) and (40, 70); Gee with 35..45 keeps its closing
    // fragment from 90 round to 30 (size 40), in two pieces.
    const std::string conditions = folder.Write(
        "c.RFL", kHeader + "Yes\tCee\tC\t25\t35\r\nNo\tTee\tT\t0\t0\r\nYes\tGee\tG\t35\t45\r\n");
    const std::string bed = folder.File("map.bed");
    const ProgramResult run =
        RunProgram(kCli, {"map", sequence, conditions, "--explain", "--bed", bed});
    EXPECT_EQ(run.status, 0);
    // If the explanation were missing, find would return npos and substr would throw, which fails
    // the test.
    const std::string explanation = run.out.substr(run.out.find("Region 1"));
    // Of Cee's 10..40 and 40..70 only the first meets Gee's fragment, which covers 90..100 and
    // 1..30. They overlap in 10..30, and each line below the region names an enzyme with its
    // fragment's start, end and size.
    EXPECT_EQ(explanation,
              "Region 1\t10\t30\r\n"
              "\tCee\t10\t40\t30\r\n"
              "\tGee\t90\t30\t40\r\n");
    // --explain may only add to the end: what comes before it has to equal the plain report byte
    // for byte.
    EXPECT_EQ(run.out.substr(0, run.out.find("Region 1")),
              RunProgram(kCli, {"map", sequence, conditions}).out);
    // BED counts starts from 0 and leaves the end out, so 10..30 becomes 9 and 30. The name is the
    // file's without its extension, with the space made an underscore.
    EXPECT_EQ(ReadBytes(bed), "cuts_one\t9\t30\t1\n");
    // The sequence, the conditions and the BED file: the report went to stdout and left no file
    // behind.
    EXPECT_EQ(folder.EntryCount(), 3u);

    // A BED file that cannot be written fails the run with its cause.
    const ProgramResult failed =
        RunProgram(kCli, {"map", sequence, conditions, "--bed", folder.File("no-folder/map.bed")});
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err, "tessaly-cli: cannot write " + folder.File("no-folder/map.bed") +
                              ": Invalid filename.\n");
}

TEST(CliCatalogue, TurnsARebaseDownloadIntoATwoLineCatalogue) {
    TempFolder folder;
    // Three records for three outcomes: a site with a cut mark inside, one with cut positions in
    // brackets after it, and one whose site is unknown. The marks are dropped from the first two,
    // and the third is left out and counted.
    const std::string withrefm =
        folder.Write("withrefm.txt",
                     "REBASE version 512\n\n<1>EcoRI\n<2>EcoRI\n<3>G^AATTC\n<7>ABC\n\n"
                     "<1>BbvCI\n<3>CCTCAGC(-5/-2)\n\n<1>Unknown\n<3>?\n\n");
    const std::string converted = folder.File("REBASE.TXT");
    const ProgramResult run = RunProgram(kCli, {"catalogue", withrefm, "-o", converted});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "2 enzymes read (withrefm), 1 left out for an unknown site\n");
    EXPECT_EQ(ReadBytes(converted), "EcoRI\r\nGAATTC\r\nBbvCI\r\nCCTCAGC\r\n");

    // The converted catalogue serves suggest as the chooser would read it.
    const std::string sequence = folder.Write("s.seq", "AAGAATTCAAAAGAATTCAAAAAAAAAA\r\n");
    // The sites start at 3 and 13 on a circle of 28 bases, so the fragments are 10 and 18 long.
    // The stretch 10..12 lies in the one of 10, which the window 8..12 keeps.
    EXPECT_EQ(RunProgram(kCli, {"suggest", sequence, converted, "10", "12"}).out,
              kHeader + "Yes\tEcoRI\tGAATTC\t8\t12\r\n");

    // This is already in the two-line form that the command writes, and it is refused as input.
    // The other file has a known format but no usable site, so its count is printed before the
    // error.
    const std::string own = folder.Write("own.txt", "EcoRI\r\nGAATTC\r\n");
    const std::string none = folder.Write("none.txt", "<1>X\n<3>?\n");
    struct Case {
        std::string path;
        std::string err;
    };
    const std::vector<Case> cases = {
        {own, "tessaly-cli: Cannot tell the format of catalogue " + own + ".\n"},
        {none,
         "0 enzymes read (withrefm), 1 left out for an unknown site\n"
         "tessaly-cli: The catalogue " +
             none + " holds no enzyme with a known site.\n"},
        {folder.File("missing.txt"),
         "tessaly-cli: cannot read " + folder.File("missing.txt") + ": File not found.\n"},
    };
    for (const Case& c : cases) {
        const ProgramResult failed = RunProgram(kCli, {"catalogue", c.path});
        EXPECT_EQ(failed.status, 1) << c.path;
        EXPECT_EQ(failed.err, c.err);
        EXPECT_EQ(failed.out, "");
    }
}

}  // namespace
}  // namespace tessaly::testing
