// SPDX-License-Identifier: GPL-3.0-or-later
#include "domain/size_rule.h"

#include <optional>

#include "domain/error.h"

namespace tessaly {

namespace {

// Reads decimal or hexadecimal text into signed 32-bit integers. Sizes may have leading spaces and
// a hexadecimal prefix, while coordinates go straight to the decimal reader. The inner readers
// return no value on failure, and the two public parsers turn that into an Error quoting the text.
constexpr int64_t kLowest = INT32_MIN;
constexpr int64_t kHighest = INT32_MAX;

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Optional sign, then one or more decimal digits filling the whole text.
std::optional<int32_t> ParseSignedDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Empty text and a lone sign both end here.
    if (text.empty()) {
        return std::nullopt;
    }
    int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c - '0');
        // One past the highest value is let through, because -2147483648 has that magnitude.
        // Testing after each digit also keeps long input from overflowing 64 bits.
        if (magnitude > kHighest + 1) {
            return std::nullopt;
        }
    }
    const int64_t value = negative ? -magnitude : magnitude;
    // Only 2147483648 without a minus can still fail here.
    if (value < kLowest || value > kHighest) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

// One or more hexadecimal digits filling the whole text, fitting 32 bits.
std::optional<int32_t> ParseHexDigits(std::string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    uint64_t value = 0;
    for (char c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<uint64_t>(digit);
        // Tested per digit, so long input cannot wrap around, yet extra leading zeros are
        // accepted.
        if (value > UINT32_MAX) {
            return std::nullopt;
        }
    }
    // The 32 bits are taken as two's complement: 80000000 gives -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

std::optional<int32_t> ParseSizeText(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    // Text of spaces alone becomes empty and is then refused by the decimal reader.
    text.remove_prefix(first == std::string_view::npos ? text.size() : first);
    if (text.starts_with("0x") || text.starts_with("0X")) {
        return ParseHexDigits(text.substr(2));
    }
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) {
        return ParseHexDigits(text.substr(1));
    }
    return ParseSignedDecimal(text);
}

}  // namespace

std::string NotAnIntegerMessage(std::string_view text) {
    std::string message = "'";
    message.append(text);
    message.append("' is not a valid integer value");
    return message;
}

int32_t ParseSize(std::string_view text) {
    if (const auto value = ParseSizeText(text)) {
        return *value;
    }
    // The message keeps the leading spaces, since ParseSizeText trims its own copy of the view.
    throw Error(NotAnIntegerMessage(text));
}

int32_t ParseCoordinate(std::string_view text) {
    if (const auto value = ParseSignedDecimal(text)) {
        return *value;
    }
    throw Error(NotAnIntegerMessage(text));
}

}  // namespace tessaly
