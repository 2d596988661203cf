// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/option_values.h"

#include "domain/error.h"
#include "domain/size_rule.h"

namespace tessaly {

namespace {}  // namespace

// Reads the text of options into numbers and sequence formats, and tests it against the ranges
// options allow. The tests go through the parsing functions themselves, so text that passes a test
// also parses when its value is wanted. Text that cannot be read gives an empty optional or false.
std::optional<int32_t> ParseWholeNumber(const std::string& text) {
    try {
        return ParseCoordinate(text);
    } catch (const Error&) {
        return std::nullopt;
    }
}

bool IsCount(const std::string& text) {
    const auto value = ParseWholeNumber(text);
    return value && *value >= 0;
}

bool IsPositiveNumber(const std::string& text) {
    const auto value = ParseWholeNumber(text);
    return value && *value >= 1;
}

bool IsPercentage(const std::string& text) {
    return ParsePercentage(text).has_value();
}

bool IsGelTolerance(const std::string& text) {
    const auto percentage = ParsePercentage(text);
    // The limit is in thousandths of a percent: 50'000 is 50 %, which is itself allowed.
    return percentage && *percentage <= 50'000;
}

bool IsAgarosePercentage(const std::string& text) {
    const auto percentage = ParsePercentage(text);
    // Both ends are allowed: 500 is 0.5 % and 3'000 is 3 %, so "0.4", read as 400, is refused.
    return percentage && *percentage >= 500 && *percentage <= 3'000;
}

bool IsSequenceFormatName(const std::string& text) {
    return ParseSequenceFormat(text).has_value();
}

// Names must match exactly and in lower case; "FASTA" gives no format.
std::optional<SequenceFormat> ParseSequenceFormat(const std::string& text) {
    if (text == "raw") {
        return SequenceFormat::Raw;
    }
    if (text == "fasta") {
        return SequenceFormat::Fasta;
    }
    if (text == "genbank") {
        return SequenceFormat::GenBank;
    }
    if (text == "embl") {
        return SequenceFormat::Embl;
    }
    return std::nullopt;
}

}  // namespace tessaly
