// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/catalogue_import.h"

#include <algorithm>
#include <iterator>

#include "analysis/iupac.h"
#include "domain/parse_error.h"
#include "files/text_output.h"
#include "files/text_rules.h"

namespace tessaly {

namespace {

// The marks an emboss_e pattern field may hold besides the IUPAC codes: "?"
// for an unknown site and the characters of cut marks.
constexpr std::string_view kPatternMarks = "?^()/-0123456789";

// Whether every character is an IUPAC code in either case or a mark.
bool IsPatternField(std::string_view field) {
    return std::all_of(field.begin(), field.end(), [](char c) {
        // ASCII only: the locale must not decide what a site letter is.
        const auto byte = static_cast<unsigned char>(c);
        const auto upper = byte >= 'a' && byte <= 'z' ? byte - ('a' - 'A') : byte;
        return kIupacBases[upper] != 0 || kPatternMarks.find(c) != std::string_view::npos;
    });
}

// The fields of a line separated by runs of tabs and spaces.
std::vector<std::string_view> Fields(std::string_view line) {
    return SplitFields(line, " \t", EmptyFields::Dropped);
}

bool IsBlank(std::string_view line) {
    return Trimmed(line).empty();
}

bool IsDecimal(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Whether the line carries the two-letter code of a Bairoch line, which a
// blank always follows.
bool HasLineCode(std::string_view line, std::string_view code) {
    return line.size() > code.size() && line.starts_with(code) &&
           (line[code.size()] == ' ' || line[code.size()] == '\t');
}

// The emboss_e lines that describe no enzyme: blank ones and "#" comments.
bool IsEmbossEComment(std::string_view line) {
    const std::string_view trimmed = Trimmed(line);
    return trimmed.empty() || trimmed.front() == '#';
}

bool IsEmbossEEnzymeLine(std::string_view line) {
    const auto fields = Fields(line);
    return fields.size() >= 3 && IsPatternField(fields[1]) && IsDecimal(fields[2]);
}

bool LooksLikeWithrefm(const std::vector<std::string_view>& lines) {
    for (const auto line : lines) {
        if (line.starts_with("<1>")) {
            return true;
        }
    }
    return false;
}

bool LooksLikeBairoch(const std::vector<std::string_view>& lines) {
    bool hasId = false;
    bool hasSites = false;
    for (const auto line : lines) {
        hasId = hasId || HasLineCode(line, "ID");
        hasSites = hasSites || HasLineCode(line, "RS");
    }
    return hasId && hasSites;
}

bool LooksLikeEmbossE(const std::vector<std::string_view>& lines) {
    bool hasEnzyme = false;
    for (const auto line : lines) {
        if (IsEmbossEComment(line)) {
            continue;
        }
        if (!IsEmbossEEnzymeLine(line)) {
            return false;
        }
        hasEnzyme = true;
    }
    return hasEnzyme;
}

void AddEnzyme(ImportedCatalogue& catalogue, std::string_view name, std::string_view site) {
    std::string letters = SiteWithoutCutMarks(site);
    if (letters.empty()) {
        ++catalogue.skipped;
        return;
    }
    catalogue.enzymes.push_back({std::string(Trimmed(name)), std::move(letters)});
}

// A record of tagged lines being read: its name, and its first site once
// one has been met. A record without a site line counts as one whose site is
// unknown.
class RecordInProgress {
  public:
    explicit RecordInProgress(ImportedCatalogue& catalogue) : catalogue_(catalogue) {}

    void Start(std::string_view name) {
        Finish();
        open_ = true;
        name_ = name;
        site_ = {};
        hasSite_ = false;
    }

    void SetSite(std::string_view site) {
        if (open_ && !hasSite_) {
            site_ = site;
            hasSite_ = true;
        }
    }

    void Finish() {
        if (open_) {
            AddEnzyme(catalogue_, name_, site_);
            open_ = false;
        }
    }

  private:
    ImportedCatalogue& catalogue_;
    bool open_ = false;
    std::string_view name_;
    std::string_view site_;
    bool hasSite_ = false;
};

void ReadWithrefm(const std::vector<std::string_view>& lines, ImportedCatalogue& catalogue) {
    RecordInProgress record(catalogue);
    for (const auto line : lines) {
        if (line.starts_with("<1>")) {
            record.Start(line.substr(3));
        } else if (IsBlank(line)) {
            record.Finish();
        } else if (line.starts_with("<3>")) {
            record.SetSite(line.substr(3));
        }
    }
    record.Finish();
}

void ReadBairoch(const std::vector<std::string_view>& lines, ImportedCatalogue& catalogue) {
    RecordInProgress record(catalogue);
    for (const auto line : lines) {
        if (HasLineCode(line, "ID")) {
            record.Start(line.substr(2));
        } else if (line.starts_with("//")) {
            record.Finish();
        } else if (HasLineCode(line, "RS")) {
            // "RS   GAATTC, 1;" or "RS   GAAGAC, 8; GTCTTC, -6;": the site is
            // the text before the first comma of the first pair.
            const std::string_view sites = line.substr(2);
            record.SetSite(sites.substr(0, sites.find_first_of(",;")));
        }
    }
    record.Finish();
}

void ReadEmbossE(const std::vector<std::string_view>& lines, ImportedCatalogue& catalogue) {
    for (const auto line : lines) {
        if (IsEmbossEComment(line)) {
            continue;
        }
        const auto fields = Fields(line);
        AddEnzyme(catalogue, fields[0], fields[1]);
    }
}

}  // namespace

std::string CatalogueFormatName(CatalogueFormat format) {
    switch (format) {
        case CatalogueFormat::Withrefm:
            return "withrefm";
        case CatalogueFormat::EmbossE:
            return "emboss_e";
        case CatalogueFormat::Bairoch:
            break;
    }
    return "Bairoch";
}

std::string SiteWithoutCutMarks(std::string_view site) {
    std::string letters;
    for (std::size_t i = 0; i < site.size(); ++i) {
        const char c = site[i];
        if (c == '^') {
            continue;
        }
        if (c == '(') {
            i = site.find(')', i);
            if (i == std::string_view::npos) {
                break;
            }
            continue;
        }
        letters.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    const std::string_view trimmed = Trimmed(letters);
    if (trimmed.empty() || trimmed.find('?') != std::string_view::npos) {
        return {};
    }
    return std::string(trimmed);
}

ImportedCatalogue ImportCatalogue(std::istream& in, const std::string& fileName) {
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::vector<std::string_view> lines = CatalogueLines(text);

    ImportedCatalogue catalogue;
    if (LooksLikeWithrefm(lines)) {
        catalogue.format = CatalogueFormat::Withrefm;
        ReadWithrefm(lines, catalogue);
    } else if (LooksLikeBairoch(lines)) {
        catalogue.format = CatalogueFormat::Bairoch;
        ReadBairoch(lines, catalogue);
    } else if (LooksLikeEmbossE(lines)) {
        catalogue.format = CatalogueFormat::EmbossE;
        ReadEmbossE(lines, catalogue);
    } else {
        throw UnknownCatalogueError(fileName);
    }
    return catalogue;
}

void WriteTwoLineCatalogue(std::ostream& out, const std::vector<ImportedEnzyme>& enzymes) {
    for (const auto& enzyme : enzymes) {
        WriteLine(out, enzyme.name);
        WriteLine(out, enzyme.site);
    }
}

}  // namespace tessaly
