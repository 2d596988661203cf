// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/catalogue_import.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "domain/error.h"
#include "files/enzyme_list_file.h"

namespace tessaly {
namespace {

using namespace std::string_literals;
using Enzymes = std::vector<ImportedEnzyme>;

// A withrefm download in miniature: free text first (with a tag line that
// belongs to no record), records closed by blank lines or by the next "<1>",
// a reference running on over two lines, an unknown and an empty site, and
// a last record without a site line.
const std::string kWithrefm =
    "REBASE version 999                                  withrefm.999\n"
    " \n"
    "  Made-up records in the layout of the real file.\n"
    "<3>is where the recognition sequence goes\n"
    " \n"
    "<1>AbcI\n"
    "<2>AbcI\n"
    "<3>G^AATTC\n"
    "<4>\n"
    "<5>Some bacterium\n"
    "<6>A. Collector\n"
    "<7>N\n"
    "<8>First reference.\n"
    "Second reference.\n"
    "\n"
    "<1>DefI\n"
    "<3>(8/13)GAGNNNNNCTC(13/8)\n"
    "<7>\n"
    "<1>GhiI\n"
    "<3>?\n"
    "\n"
    "<1>JklI\n"
    "<3>\n"
    "\n"
    "<1>  MnoI \n"
    "<3>ccttc(6/5)\n"
    "<3>AAAA\n"
    "\n"
    "<1>PqrI\n"
    "<7>N\n"
    "\n"
    "<3>TTTT after the blank line that closed PqrI\n";

// An emboss_e download in miniature: tab- and space-separated lines among
// comments and a blank line.
const std::string kEmbossE =
    "#\n"
    "# REBASE version 999                                 emboss_e.999\n"
    "#\n"
    "# name pattern len ncuts blunt c1 c2 c3 c4\n"
    "AbcI\tGAATTC\t6\t2\t0\t1\t5\t0\t0\n"
    "DefI\tGAGNNNNNCTC\t11\t4\t0\t-9\t-14\t24\t19\n"
    "\n"
    "GhiI  ?  0  0  0  0  0  0  0\n"
    "JklI\t^\t0\t0\t0\t0\t0\t0\t0\n"
    "MnoI   ccttc\t5\t2\t0\t11\t10\t0\t0";

// A Bairoch download in miniature: a comment block closed by "//", a record
// with two sites, one with an unknown site, one without an RS line and a
// last record that is not closed.
const std::string kBairoch =
    "CC   Made-up records in the layout of\n"
    "CC   the real file.\n"
    "//\n"
    "ID   AbcI\n"
    "ET   R2\n"
    "OS   Some bacterium\n"
    "PT   EcoRI\n"
    "RS   GAATTC, 1;\n"
    "CR   N.\n"
    "//\n"
    "ID   DefI\n"
    "RS   GAAGAC, 8; GTCTTC, -6;\n"
    "RS   TTTT, 1;\n"
    "//\n"
    "ID   GhiI\n"
    "RS   ?, ?;\n"
    "//\n"
    "ID   JklI\n"
    "ET   R2\n"
    "//\n"
    "ID   MnoI\n"
    "RS   ccttc, 6;\n";

// Every LF of a text replaced by another line end.
std::string WithLineEnd(const std::string& text, const std::string& lineEnd) {
    std::string converted;
    for (const char c : text) {
        converted += c == '\n' ? lineEnd : std::string(1, c);
    }
    return converted;
}

ImportedCatalogue Import(const std::string& bytes) {
    std::istringstream in(bytes);
    return ImportCatalogue(in, "DOWNLOAD.TXT");
}

std::string Written(const Enzymes& enzymes) {
    std::ostringstream out;
    WriteTwoLineCatalogue(out, enzymes);
    return out.str();
}

struct FormatCase {
    std::string bytes;
    CatalogueFormat format;
    std::string formatName;
    Enzymes enzymes;
    std::size_t skipped;
};

const std::vector<FormatCase>& FormatCases() {
    static const std::vector<FormatCase> cases = {
        {kWithrefm,
         CatalogueFormat::Withrefm,
         "withrefm",
         {{"AbcI", "GAATTC"}, {"DefI", "GAGNNNNNCTC"}, {"MnoI", "CCTTC"}},
         3},
        {kEmbossE,
         CatalogueFormat::EmbossE,
         "emboss_e",
         {{"AbcI", "GAATTC"}, {"DefI", "GAGNNNNNCTC"}, {"MnoI", "CCTTC"}},
         2},
        {kBairoch,
         CatalogueFormat::Bairoch,
         "Bairoch",
         {{"AbcI", "GAATTC"}, {"DefI", "GAAGAC"}, {"MnoI", "CCTTC"}},
         2},
    };
    return cases;
}

TEST(CatalogueImportTest, ReadsEachRebaseFormatWithAnyLineEnd) {
    for (const auto& c : FormatCases()) {
        for (const auto& [lineEnd, endName] :
             {std::pair{"\n", " LF"}, std::pair{"\r\n", " CR LF"}, std::pair{"\r", " CR"}}) {
            const ImportedCatalogue catalogue = Import(WithLineEnd(c.bytes, lineEnd));
            const std::string shown = c.formatName + endName;
            EXPECT_EQ(catalogue.format, c.format) << shown;
            EXPECT_EQ(CatalogueFormatName(catalogue.format), c.formatName);
            EXPECT_EQ(catalogue.enzymes, c.enzymes) << shown;
            // GhiI's site is "?" and JklI's empty or missing; withrefm's PqrI has none.
            EXPECT_EQ(catalogue.skipped, c.skipped) << shown;
        }
    }
}

TEST(CatalogueImportTest, SitesLoseTheirCutMarksAndAreUpperCased) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"GAATTC", "GAATTC"},
        {"G^AATTC", "GAATTC"},
        {"GCCNNNN^NGGC", "GCCNNNNNGGC"},
        {"(8/13)GAGNNNNNCTC(13/8)", "GAGNNNNNCTC"},
        {"CCTTC(6/5)", "CCTTC"},
        {"(-1/2)ACGT", "ACGT"},
        {"  gtmkac \t", "GTMKAC"},
        {"GAAGAC (2/6)", "GAAGAC"},
        {"CCTTC(6/5", "CCTTC"},
        {"?", ""},
        {"GA?TC", ""},
        {"(?/?)", ""},
        {"^", ""},
        {"(8/13)", ""},
        {"", ""},
        {"   ", ""},
    };
    for (const auto& [site, letters] : cases) {
        EXPECT_EQ(SiteWithoutCutMarks(site), letters) << "site: " << site;
    }
}

TEST(CatalogueImportTest, ContentOfNoKnownFormatIsRefusedByName) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "an empty file"},
        {"\r\n\r\n  \n", "blank lines"},
        {"AatII\r\nGACGTC\r\nAccI\r\nGTMKAC\r\n", "the tool's own two-line catalogue"},
        {"Eco RI 5\r\nGAATTC\r\n", "a two-line catalogue whose name line has three fields"},
        {"\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\x01\0"s, "binary bytes"},
        {"\x7F"
         "ELF\x02\x01\x01\0\t\t12 \n\xFF\xFE\t\x01"s,
         "more binary bytes"},
        {"#\n# REBASE version 999  emboss_e.999\n#\n", "emboss_e comments without enzymes"},
        {"AbcI\tGAATTC\t6\t2\nDefI\tGAGNNNNNCTC\n", "an emboss_e line of two fields"},
        {"AbcI GAATTC six 2\n", "an emboss_e length that is not a number"},
        {"REBASE version 999  withrefm.999\n", "a header without an enzyme"},
        {"ID   AbcI\nET   R2\n//\n", "a Bairoch-like record without an RS line"},
        {"AbcI\x1A\tGAATTC\t6\t2\n", "an enzyme line cut short by byte 26"},
    };
    for (const auto& [bytes, what] : cases) {
        try {
            Import(bytes);
            ADD_FAILURE() << what << ": no error";
        } catch (const Error& error) {
            EXPECT_EQ(error.Message(), "Cannot tell the format of catalogue DOWNLOAD.TXT") << what;
        }
    }
}

// The names and sites the enzyme chooser gets from a two-line catalogue.
Enzymes ReadBack(const std::string& bytes) {
    std::istringstream in(bytes);
    std::vector<EnzymeEntry> entries;
    ReadEnzymes(in, entries);
    Enzymes enzymes;
    for (const auto& entry : entries) {
        enzymes.push_back({entry.name, entry.site});
    }
    return enzymes;
}

TEST(CatalogueWriteTest, WritesNameAndSiteLinesThatTheChooserReadsBack) {
    const Enzymes enzymes = {{"AbcI", "GAATTC"}, {"DefI", "GAGNNNNNCTC"}};
    EXPECT_EQ(Written(enzymes), "AbcI\r\nGAATTC\r\nDefI\r\nGAGNNNNNCTC\r\n");
    EXPECT_EQ(Written({}), "");

    for (const auto& c : FormatCases()) {
        const Enzymes imported = Import(c.bytes).enzymes;
        EXPECT_EQ(ReadBack(Written(imported)), imported) << c.formatName;
        // What was written is the tool's own catalogue, not a download.
        EXPECT_THROW(Import(Written(imported)), Error) << c.formatName;
    }
}

}  // namespace
}  // namespace tessaly
