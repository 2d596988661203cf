// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/option_values.h"

#include "domain/error.h"
#include "domain/size_rule.h"

namespace tessaly {

namespace {

bool DigitsOnly(const std::string& digits) {
    return digits.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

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
    return percentage && *percentage <= 50'000;
}

bool IsAgarosePercentage(const std::string& text) {
    const auto percentage = ParsePercentage(text);
    return percentage && *percentage >= 500 && *percentage <= 3'000;
}

bool IsSequenceFormatName(const std::string& text) {
    return ParseSequenceFormat(text).has_value();
}

std::optional<int32_t> ParsePercentage(const std::string& text) {
    const auto point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    if (whole.empty() || whole.size() > 3 || fraction.size() > 3 || !DigitsOnly(whole) ||
        !DigitsOnly(fraction) || (point != std::string::npos && fraction.empty())) {
        return std::nullopt;
    }
    const int32_t value = std::stoi(whole) * 1000 +
                          (fraction.empty() ? 0 : std::stoi((fraction + "00").substr(0, 3)));
    if (value > 100'000) {
        return std::nullopt;
    }
    return value;
}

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
