// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/record_header.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <utility>

#include "files/text_rules.h"

namespace tessaly {

namespace {

// The blanks of a record's lines: vertical tabs and form feeds are kept as
// text.
constexpr std::string_view kLineBlanks = " \t\r\n";

bool IsSpace(char c) {
    return kLineBlanks.find(c) != std::string_view::npos;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr clamps the length, so a text shorter than the prefix compares unequal instead of
    // throwing.
    return text.substr(0, prefix.size()) == prefix;
}

bool SameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values other than EOF, which a plain char above
               // 127 may be; hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    // Only spaces part words. Tabs and line ends are trimmed from a word's ends, but "a\tb" stays
    // one word.
    for (std::string_view part : SplitFields(text, " ", EmptyFields::Dropped)) {
        part = Trimmed(part, kLineBlanks);
        if (!part.empty()) {
            words.push_back(part);
        }
    }
    return words;
}

std::optional<std::string_view> FirstLineStarting(std::string_view header,
                                                  std::string_view prefix) {
    for (std::string_view line : RecordLines(header)) {
        if (StartsWith(line, prefix)) {
            return line;
        }
    }
    return std::nullopt;
}

// The words of the GenBank LOCUS line after "LOCUS", or the fields of the
// EMBL ID line after "ID".
std::vector<std::string_view> IdentityFields(std::string_view header, SequenceFormat format) {
    std::vector<std::string_view> fields;
    if (format == SequenceFormat::GenBank) {
        if (const auto line = FirstLineStarting(header, "LOCUS")) {
            fields = Words(line->substr(5));
        }
    } else if (format == SequenceFormat::Embl) {
        if (const auto line = FirstLineStarting(header, "ID")) {
            // Empty fields are kept so that the name's place stays first. "ID   X1; SV 1;
            // circular" gives "X1", "SV 1" and "circular".
            for (std::string_view field : SplitFields(line->substr(2), ";", EmptyFields::Kept)) {
                fields.push_back(Trimmed(field, kLineBlanks));
            }
        }
    }
    return fields;
}

std::optional<int32_t> NumberOf(std::string_view text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: "12x" stops early and is refused, as is an empty text.
    // A negative number passes here and is turned away by the range check in AddPartSpans.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Adds the stretches of one simple part: a, a..b or a^b, with < and >
// dropped.
void AddPartSpans(std::string_view part, int32_t length, RegionList& spans) {
    if (part.find(':') != std::string_view::npos) {
        return;  // on another record
    }
    std::string plain;
    // "<1..>20" becomes "1..20": an open end is read as the position given.
    for (char c : part) {
        if (c != '<' && c != '>') {
            plain.push_back(c);
        }
    }
    const std::string_view text = plain;
    // The two separators differ in length, so `skip` tells how far past `split` the second number
    // starts: 2 for "..", 1 for "^".
    std::size_t split = text.find("..");
    std::size_t skip = 2;
    if (split == std::string_view::npos) {
        split = text.find('^');
        skip = 1;
    }
    const auto first = NumberOf(text.substr(0, split));
    // A single position has no separator: substr up to npos takes the whole text as the first
    // number, and the last is the same, so "5" gives 5..5.
    const auto last = split == std::string_view::npos ? first : NumberOf(text.substr(split + skip));
    // A part that reaches outside the molecule is dropped whole, not clipped: at length 20,
    // "18..25" adds nothing.
    if (!first || !last || *first < 1 || *last < 1 || *first > length || *last > length) {
        return;
    }
    if (*first <= *last) {
        spans.push_back({*first, *last});
    } else {
        // Cut at the origin so that First <= Last holds in every stretch: at length 20, "18..3"
        // gives 18..20 and 1..3, and "20^1" gives 20..20 and 1..1.
        spans.push_back({*first, length});
        spans.push_back({1, *last});
    }
}

// The parts of "op(a,b,...)" for op complement, join or order, taken apart
// recursively, or the location itself when it is a simple part.
void AddLocationSpans(std::string_view location, int32_t length, RegionList& spans) {
    // The operators are only unwrapped: the stretches do not tell a complement from a forward
    // location.
    static constexpr std::array<std::string_view, 3> kOperators{"complement(", "join(", "order("};
    for (std::string_view op : kOperators) {
        // The prefix is tested first, so back() is never called on an empty location. An operator
        // without its closing parenthesis falls through to AddPartSpans, where it fails to read as
        // a number.
        if (StartsWith(location, op) && location.back() == ')') {
            std::string_view inner = location.substr(op.size(), location.size() - op.size() - 1);
            int depth = 0;
            std::size_t from = 0;
            // The loop runs one step past the end so that the last part is closed like the others.
            // Commas count at depth 0 only: in "join(complement(join(1..3,5..6)),8..9)" the outer
            // join is split before "8..9" and the inner comma is left for the recursion.
            for (std::size_t i = 0; i <= inner.size(); ++i) {
                if (i == inner.size() || (inner[i] == ',' && depth == 0)) {
                    AddLocationSpans(inner.substr(from, i - from), length, spans);
                    from = i + 1;
                } else if (inner[i] == '(') {
                    ++depth;
                } else if (inner[i] == ')') {
                    --depth;
                }
            }
            return;
        }
    }
    AddPartSpans(location, length, spans);
}

// One feature as the table gives it, before its name is chosen.
struct RawFeature {
    std::string key;
    std::string location;
    // Name and value in table order, repeated names included; values keep their quotes until
    // Unquoted takes them off.
    std::vector<std::pair<std::string, std::string>> qualifiers;
};

std::string Unquoted(std::string_view value) {
    value = Trimmed(value, kLineBlanks);
    // Quotes go only as a pair. The size check keeps a lone quote, which is both front and back,
    // from being cut.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

std::string NameOf(const RawFeature& feature) {
    // The wanted names form the outer loop, so a label wins over a gene that stands before it in
    // the table. The first match decides even when its value is empty.
    for (std::string_view wanted : {"label", "gene", "product", "note"}) {
        for (const auto& [name, value] : feature.qualifiers) {
            if (name == wanted) {
                return Unquoted(value);
            }
        }
    }
    return {};
}

// The feature table's lines in GenBank's layout: a key in column 6, the
// location and qualifiers from column 22. EMBL's FT lines have the same
// layout once "FT" is blanked.
std::vector<std::string> TableLines(std::string_view header, SequenceFormat format) {
    std::vector<std::string> lines;
    bool inTable = false;
    for (std::string_view line : RecordLines(header)) {
        if (format == SequenceFormat::Embl) {
            if (StartsWith(line, "FT")) {
                // Two spaces stand in for "FT", so every column keeps its number and RawFeatures
                // can read both formats alike.
                lines.push_back("  " + std::string(line.substr(2)));
            }
            continue;
        }
        // The FEATURES line itself is not kept. The table runs until a line with text in its first
        // column, such as ORIGIN; an empty line does not end it.
        if (StartsWith(line, "FEATURES")) {
            inTable = true;
        } else if (inTable && !line.empty() && line.front() != ' ') {
            inTable = false;
        } else if (inTable) {
            lines.emplace_back(line);
        }
    }
    return lines;
}

std::vector<RawFeature> RawFeatures(const std::vector<std::string>& lines) {
    std::vector<RawFeature> features;
    for (const std::string& line : lines) {
        const std::string_view text = line;
        // A key starts exactly in column 6, behind five blanks; a deeper indent marks a
        // continuation. The size is checked first because text[5] is read.
        const bool startsFeature =
            text.size() > 5 && Trimmed(text.substr(0, 5), kLineBlanks).empty() && !IsSpace(text[5]);
        if (startsFeature) {
            const std::vector<std::string_view> words = Words(text);
            // words[0] exists, as text[5] is not blank. The location is cut from the line itself
            // rather than taken from words[1], so that one written with spaces, "join(1..3,
            // 5..9)", is kept whole.
            features.push_back(
                {std::string(words[0]),
                 words.size() > 1
                     ? std::string(
                           Trimmed(text.substr(text.find(words[0]) + words[0].size()), kLineBlanks))
                     : std::string(),
                 {}});
            continue;
        }
        // A continuation before the first key has no feature to belong to.
        if (features.empty()) {
            continue;
        }
        RawFeature& feature = features.back();
        const std::string_view content = Trimmed(text, kLineBlanks);
        if (StartsWith(content, "/")) {
            const std::size_t equals = content.find('=');
            // In "/gene=x" the equals sign is at 5, so the name is the 4 characters after the
            // slash. Without one, npos serves as the length and takes the rest: "/pseudo" gives
            // "pseudo" and an empty value.
            feature.qualifiers.emplace_back(
                std::string(
                    content.substr(1, equals == std::string_view::npos ? equals : equals - 1)),
                equals == std::string_view::npos ? std::string()
                                                 : std::string(content.substr(equals + 1)));
        } else if (!feature.qualifiers.empty()) {
            // A wrapped value is joined with one space, a wrapped location below with none. Which
            // of the two a line continues depends on whether the feature has a qualifier yet.
            feature.qualifiers.back().second += " " + std::string(content);
        } else {
            feature.location += content;
        }
    }
    return features;
}

}  // namespace

std::string RecordName(std::string_view header, SequenceFormat format) {
    if (format == SequenceFormat::Fasta) {
        const std::vector<std::string_view> lines = RecordLines(header);
        const std::vector<std::string_view> words =
            lines.empty() ? std::vector<std::string_view>() : Words(lines.front());
        return words.empty() ? std::string() : std::string(words.front());
    }
    // A raw file has no identity fields and so gets the empty name.
    const std::vector<std::string_view> fields = IdentityFields(header, format);
    // Old EMBL ID lines give "name standard;" in their first field.
    const std::vector<std::string_view> words =
        fields.empty() ? std::vector<std::string_view>() : Words(fields.front());
    return words.empty() ? std::string() : std::string(words.front());
}

Topology RecordTopology(std::string_view header, SequenceFormat format) {
    const std::vector<std::string_view> fields = IdentityFields(header, format);
    // The first field is the name, which may be any word.
    for (std::size_t i = 1; i < fields.size(); ++i) {
        const std::string_view field = fields[i];
        // The whole field must match, so a longer field that merely contains the word does not
        // count; the first match decides.
        if (SameWord(field, "circular")) {
            return Topology::Circular;
        }
        if (SameWord(field, "linear")) {
            return Topology::Linear;
        }
    }
    return Topology::Unstated;
}

RegionList LocationSpans(std::string_view location, int32_t length) {
    // Blanks are taken out first, as the operator prefixes and NumberOf accept none inside a
    // location.
    std::string compact;
    for (char c : location) {
        if (!IsSpace(c)) {
            compact.push_back(c);
        }
    }
    RegionList spans;
    if (!compact.empty()) {
        AddLocationSpans(compact, length, spans);
    }
    // The stretches end up in order of position, not of the join: at length 20,
    // "join(18..20,1..3)" gives 1..3, then 18..20. Overlapping and equal ones are not merged.
    std::sort(spans.begin(), spans.end(), [](const Region& a, const Region& b) {
        return a.First != b.First ? a.First < b.First : a.Last < b.Last;
    });
    return spans;
}

std::vector<Feature> RecordFeatures(std::string_view header, SequenceFormat format,
                                    int32_t length) {
    std::vector<Feature> features;
    // Without this return, TableLines would search these headers for a FEATURES line as it does
    // GenBank's.
    if (format == SequenceFormat::Fasta || format == SequenceFormat::Raw) {
        return features;
    }
    for (const RawFeature& raw : RawFeatures(TableLines(header, format))) {
        features.push_back(
            {raw.key, NameOf(raw), raw.location, LocationSpans(raw.location, length)});
    }
    return features;
}

}  // namespace tessaly
