// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// The REBASE distribution formats a catalogue can be imported from.
//   Withrefm: records of tagged lines, "<1>" the name and "<3>" the
//     recognition sequence with its cut marks; a record ends at a blank line
//     or at the next "<1>", and free text may come before the first record.
//   EmbossE: "#" comment lines, then one line per enzyme of fields separated
//     by tabs or spaces: name, pattern, pattern length, number of cuts, ...
//   Bairoch: SWISS-PROT-like records, "ID" the name and "RS" the sites as
//     "site, cut;" pairs, each record closed by "//".
enum class CatalogueFormat { Withrefm, EmbossE, Bairoch };

struct ImportedEnzyme {
    std::string name;
    std::string site;

    friend bool operator==(const ImportedEnzyme&, const ImportedEnzyme&) = default;
};

struct ImportedCatalogue {
    CatalogueFormat format = CatalogueFormat::Withrefm;
    std::vector<ImportedEnzyme> enzymes;  // in file order
    std::size_t skipped = 0;              // entries left out because their site is unknown
};

// "withrefm", "emboss_e" or "Bairoch", as REBASE names its files.
std::string CatalogueFormatName(CatalogueFormat format);

// The site as the enzyme chooser searches for it: the cut marks taken out
// (every "^" and every parenthesised group such as "(8/13)"; an unclosed "("
// drops the rest), the blanks round it trimmed and the letters upper-cased,
// since only upper-case IUPAC letters stand for bases. An unknown site, one
// holding a "?" or nothing once the marks are out, gives the empty text.
std::string SiteWithoutCutMarks(std::string_view site);

// Tells the format from the content and reads every entry. Lines are cut by
// the catalogue rule of files/text_rules.h: they end at LF, CR LF or a lone
// CR, and byte 26 ends the text, as in the tool's own files.
// Names and sites are trimmed; sites go through SiteWithoutCutMarks, and an
// entry whose site comes out empty is left out and counted in `skipped`.
// A record's first site line counts. Of a Bairoch "RS" line only the first
// site is kept: the catalogue holds one site per enzyme, searched as written,
// as REBASE writes it in its other formats. A second site is nearly always
// the same sequence with its other cut, or its reverse complement; the rare
// enzyme with a second, different sequence keeps only the first.
//
// The format is withrefm when a line starts with "<1>"; else Bairoch when a
// line starts with the code "ID" and one with "RS", each followed by a blank;
// else emboss_e when there is at least one line other than blanks and "#"
// comments and every such line has at least three fields, the second made of
// IUPAC letters, "?" and cut marks and the third a decimal number. The tool's
// own two-line catalogue is none of these. Anything else throws an Error
// "Cannot tell the format of catalogue <fileName>".
ImportedCatalogue ImportCatalogue(std::istream& in, const std::string& fileName);

// Writes the two-line catalogue the enzyme chooser reads: for each enzyme a
// name line then a site line, each ending CR LF. No enzymes write nothing,
// which the chooser reads as one empty entry.
void WriteTwoLineCatalogue(std::ostream& out, const std::vector<ImportedEnzyme>& enzymes);

}  // namespace tessaly
