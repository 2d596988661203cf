// SPDX-License-Identifier: GPL-3.0-or-later
// tessaly-cli plasmid run as the built program: the picture in both forms,
// every site in a label whose box lies where the picture has room, a
// linear molecule, and what it refuses with nothing written.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "files/record_splitter.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace tessaly::testing {
namespace {

// Runs the built command line program as a child process on sample and generated files, and judges
// it by exit status, output text and picture files. Both paths come from macros set by the build.
// Printed label lines pass through one parser into rows, on which the tests count sites and
// compare boxes. A temporary folder in each test takes whatever is written.
const std::string kCli = TESSALY_CLI_PATH;
const std::string kExamples = TESSALY_EXAMPLES_DIR;
const std::string kHeader = "Usage\tEnzyme\tSite\tMin. Size\tMax. Size\r\n";

struct LabelRow {
    std::string text;
    std::vector<int64_t> positions;
    int x, y, width, height;
};

// Takes one label per line: text, positions joined by commas, then four integers for the box. The
// first two fields are cut at tabs because the text itself holds a space, as in 'DraI (3230)'. A
// list such as '10,29' becomes two positions; one that is not a number makes stoll throw, which
// fails the test.
std::vector<LabelRow> LabelRows(const std::string& out) {
    std::vector<LabelRow> rows;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        LabelRow row;
        std::string positions;
        std::getline(fields, row.text, '\t');
        std::getline(fields, positions, '\t');
        fields >> row.x >> row.y >> row.width >> row.height;
        std::istringstream each(positions);
        for (std::string position; std::getline(each, position, ',');) {
            row.positions.push_back(std::stoll(position));
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(CliPlasmid, DrawsTheMapAndWritesWhereEachLabelWent) {
    if (!ReadsRecordFormats()) {
        GTEST_SKIP() << "this build reads no record formats";
    }
    TempFolder folder;
    const std::string png = folder.File("map.png");
    const std::string svg = folder.File("map.svg");
    const ProgramResult run =
        RunProgram(kCli, {"plasmid", kExamples + "/SEQ/PBR322.gb", kExamples + "/RFL/PBR322.RFL",
                          "-o", png, "--svg", svg, "--labels"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(ReadBytes(png).starts_with("\x89PNG\r\n"));
    EXPECT_NE(ReadBytes(svg).find("<svg"), std::string::npos);
    EXPECT_NE(ReadBytes(svg).find("PBR322"), std::string::npos);  // the name in the middle
    // Every site of the twelve checked entries, and none of unchecked XbaI.
    std::map<std::string, int> labelled;
    const std::vector<LabelRow> rows = LabelRows(run.out);
    for (const LabelRow& row : rows) {
        for (const int64_t position : row.positions) {
            // The name is what stands before the first space, so 'DraI (3230)' counts under DraI.
            // A position of 0 or less adds nothing and so shows up as a short count below.
            labelled[row.text.substr(0, row.text.find(' '))] += position > 0 ? 1 : 0;
        }
        EXPECT_GT(row.width, 0) << row.text;
        EXPECT_GE(row.x, 0) << row.text;
        EXPECT_LE(row.x + row.width, 900) << row.text;
        EXPECT_GE(row.y, 0) << row.text;
        EXPECT_LE(row.y + row.height, 640) << row.text;
    }
    EXPECT_EQ(run.out.find("XbaI"), std::string::npos);
    EXPECT_NE(run.out.find("DraI (3230)\t3230\t"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("PvuII (2064)\t2064\t"), std::string::npos) << run.out;
    EXPECT_EQ(labelled["DraI"], 3);
    EXPECT_EQ(labelled["HincII"], 2);
    EXPECT_EQ(labelled["EcoRI"], 1);
    // Three DraI sites, two HincII sites and one for each of the ten other checked entries make 15
    // rows, so no two sites share a label here.
    EXPECT_EQ(rows.size(), 15u);
    for (std::size_t a = 0; a < rows.size(); ++a) {
        for (std::size_t b = a + 1; b < rows.size(); ++b) {
            // Two boxes are apart when one ends at or before the start of the other on either
            // axis: x 10 with width 50 clears a box at x 60. Starting b at a + 1 takes each pair
            // once.
            const bool apart =
                rows[a].x + rows[a].width <= rows[b].x || rows[b].x + rows[b].width <= rows[a].x ||
                rows[a].y + rows[a].height <= rows[b].y || rows[b].y + rows[b].height <= rows[a].y;
            EXPECT_TRUE(apart) << rows[a].text << " and " << rows[b].text;
        }
    }
}

TEST(CliPlasmid, GroupsTheLabelsOfACrowdAndDrawsALinearMoleculeAsALine) {
    TempFolder folder;
    // Four hundred sites of one entry on 8,000 bases: more than the
    // picture holds labels for, around a circle or over a line.
    std::string letters(8000, 'A');
    for (int k = 0; k < 400; ++k) {
        // Sites lie 19 bases apart from index 10, and the last, at 10 + 399 * 19 = 7591, still
        // fits in the 8,000 letters.
        letters[10 + k * 19] = 'G';
    }
    const std::string sequence = folder.Write("crowd.seq", letters);
    const std::string conditions = folder.Write("g.RFL", kHeader + "Yes\tGee\tG\t0\t0\r\n");
    for (const bool linear : {false, true}) {
        std::vector<std::string> arguments{"plasmid", sequence, conditions, "--labels"};
        if (linear) {
            arguments.push_back("--linear");
        }
        const ProgramResult run = RunProgram(kCli, arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::vector<LabelRow> rows = LabelRows(run.out);
        std::size_t sites = 0;
        bool grouped = false;
        for (const LabelRow& row : rows) {
            sites += row.positions.size();
            grouped = grouped || row.positions.size() > 1;
        }
        // Grouping may merge labels but must lose no site, so the positions still add up to 400
        // over fewer rows.
        EXPECT_EQ(sites, 400u) << linear;
        EXPECT_TRUE(grouped) << linear;
        EXPECT_LT(rows.size(), 400u) << linear;
    }
}

TEST(CliPlasmid, RefusesWhatItCannotDraw) {
    TempFolder folder;
    const std::string sequence = kExamples + "/SEQ/PBR322.gb";
    const std::string conditions = kExamples + "/RFL/PBR322.RFL";
    const std::string bad = folder.Write("bad.rfl", kHeader + "Yes\tDraI\tTTTAAA\tx\t9\r\n");
    // Status 2 answers arguments that cannot make a run, here no output asked for or no conditions
    // file. Status 1 answers input files that fail: a missing sequence, or a minimum size of x.
    const struct {
        std::vector<std::string> arguments;
        int status;
    } cases[] = {
        {{"plasmid", sequence, conditions}, 2},  // nothing to write
        {{"plasmid", sequence}, 2},
        {{"plasmid", folder.File("missing.gb"), conditions, "--labels"}, 1},
        {{"plasmid", sequence, bad, "-o", folder.File("bad.png")}, 1},
    };
    for (const auto& c : cases) {
        const ProgramResult run = RunProgram(kCli, c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments.back();
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err, "");
    }
    // The last case named this file as its output, so the run has to fail before creating it.
    EXPECT_FALSE(std::filesystem::exists(folder.File("bad.png")));
}

}  // namespace
}  // namespace tessaly::testing
