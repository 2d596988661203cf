// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "files/fragment_export.h"
#include "files/fragment_report.h"
#include "support/temp_folder.h"

namespace tessaly {
namespace {

FragmentReport ReportOf(const RegionList& regions, const std::vector<EnzymeEntry>& entries) {
    FragmentReport report;
    report.tableCaptions = kRegionTableCaptions;
    report.tableRows = RegionTableRows(regions);
    report.sequenceFileText = "PBAD30.SEQ";
    report.listCaptions.assign(kConditionsColumnCaptions.begin(), kConditionsColumnCaptions.end());
    report.entries = entries;
    return report;
}

std::string Written(const FragmentReport& report) {
    std::ostringstream out;
    WriteFragmentReport(out, report);
    return out.str();
}

const std::string kTableHeader = "Number of Fragment\tBeginning\tEnd\r\n";
const std::string kListHeader = "Enzyme\tSite\tMin. Size\tMax. Size\r\n";

TEST(FragmentReportTest, RecordsTheTableTheFileAndTheCheckedEntries) {
    const std::vector<EnzymeEntry> entries = {{"EcoRI", "GAATTC", "100", "2000", true},
                                              {"BamHI", "GGATCC", "1", "2", false},
                                              {"PstI", "CTGCAG", "x", "", true}};
    EXPECT_EQ(Written(ReportOf({{120, 345}, {345, 345}}, entries)),
              kTableHeader + "1\t120\t345\r\n2\t345\t345\r\n \r\n \r\nFile\tPBAD30.SEQ\r\n \r\n" +
                  kListHeader + "EcoRI\tGAATTC\t100\t2000\r\nPstI\tCTGCAG\tx\t\r\n");
}

TEST(FragmentReportTest, WritesEditedCellsAndAnEmptyFileBoxAsTheyStand) {
    FragmentReport report = ReportOf({}, {});
    EXPECT_EQ(Written(report), kTableHeader + " \r\n \r\nFile\tPBAD30.SEQ\r\n \r\n" + kListHeader);
    report.tableRows = {{"first one", "1", "9"}};
    report.sequenceFileText = "";
    EXPECT_EQ(Written(report),
              kTableHeader + "first one\t1\t9\r\n \r\n \r\nFile\t\r\n \r\n" + kListHeader);
}

TEST(FragmentReportTest, AMapReportIsTheReportOfItsRegionRows) {
    // A distinct map's chain: each position a single-position region and
    // the bound of the stretches beside it, and row numbers past 10,000.
    RegionList regions;
    int32_t position = 1;
    for (int i = 0; i < 6000; ++i) {
        regions.push_back({position, position});
        const int32_t next = position + 1 + (i * 7919) % 1000;
        regions.push_back({position, next});
        position = next;
    }
    regions.push_back({1999999999, 2147483647});
    ConditionsList conditions;
    conditions.entries = {{"EcoRI", "GAATTC", "-1", "2147483647", true},
                          {"BamHI", "GGATCC", "1", "2", false}};
    std::ostringstream written;
    WriteMapReport(written, regions, "RANDOM.SEQ", conditions);
    EXPECT_EQ(written.str(),
              Written(MakeFragmentReport(RegionTableRows(regions), "RANDOM.SEQ", conditions)));
}

TEST(FragmentExportTest, TheStretchBetweenTwoCoordinates) {
    const Sequence sequence = "ACGTACGTACGTACGTACGTACGT";  // 24 letters
    struct Case {
        int32_t first;
        int32_t second;
        std::string line;
    };
    const std::vector<Case> cases = {
        {0, 0, "A"},             // count 1, the start moved up to 1
        {0, 10, "ACGTACGTACG"},  // eleven letters
        {10, 20, "CGTACGTACGT"},
        {5, 4, ""},
        {20, 100, "TACGT"},
        {25, 30, ""},
        {-5, -1, "ACGTA"},                 // count is kept when the start moves
        {INT32_MIN, INT32_MAX, sequence},  // no overflow of the count
        {INT32_MAX, INT32_MIN, ""},
        {1, 24, sequence},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        ExportFragment(out, sequence, c.first, FragmentCount(c.first, c.second));
        EXPECT_EQ(out.str(), c.line + "\r\n") << c.first << ".." << c.second;
    }
    std::ostringstream none;
    ExportFragment(none, "", 0, FragmentCount(0, 10));
    EXPECT_EQ(none.str(), "\r\n");
}

TEST(FragmentExportTest, WritesTheLineToAFile) {
    testing::TempFolder folder;
    const std::string path = folder.File("stretch.txt");
    ExportFragment(Sequence(100000, 'G'), 1, 100000, path);
    EXPECT_EQ(testing::ReadBytes(path), std::string(100000, 'G') + "\r\n");
}

}  // namespace
}  // namespace tessaly
