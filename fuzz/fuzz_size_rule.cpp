// SPDX-License-Identifier: GPL-3.0-or-later
// Converts the input with ParseSize and ParseCoordinate and compares each
// with a plain reading of its rule. A text that is not a number must fail
// with tessaly::Error and the user's message; any other exception, or a
// crash, is a finding.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "domain/error.h"
#include "domain/size_rule.h"
#include "fuzz_input.h"

namespace {

using tessaly::fuzzing::Fail;
using tessaly::fuzzing::Quoted;

bool AllOf(std::string_view text, bool (*accepts)(char)) {
    for (char c : text) {
        if (!accepts(c)) {
            return false;
        }
    }
    return !text.empty();
}

bool IsDecimal(char c) {
    return c >= '0' && c <= '9';
}

bool IsHex(char c) {
    return IsDecimal(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// An optional sign, then decimal digits and nothing else, in int32 range.
std::optional<int32_t> PlainDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (!AllOf(text, IsDecimal)) {
        return std::nullopt;
    }
    uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;  // beyond 64 bits, so far beyond 32
    }
    if (magnitude > (negative ? uint64_t{2147483648} : uint64_t{2147483647})) {
        return std::nullopt;
    }
    return static_cast<int32_t>(negative ? -static_cast<int64_t>(magnitude)
                                         : static_cast<int64_t>(magnitude));
}

// Hexadecimal digits and nothing else, fitting 32 bits, read as signed.
std::optional<int32_t> PlainHex(std::string_view digits) {
    if (!AllOf(digits, IsHex)) {
        return std::nullopt;
    }
    uint64_t value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (error != std::errc() || end != digits.data() + digits.size() || value > 0xFFFFFFFFu) {
        return std::nullopt;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

// Leading spaces, then a signed decimal or "$", "x", "X", "0x", "0X" with
// hexadecimal digits.
std::optional<int32_t> PlainSize(std::string_view text) {
    while (!text.empty() && text[0] == ' ') {
        text.remove_prefix(1);
    }
    for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
        if (text.starts_with(prefix)) {
            return PlainHex(text.substr(prefix.size()));
        }
    }
    return PlainDecimal(text);
}

std::string Show(const std::optional<int32_t>& value) {
    return value ? std::to_string(*value) : "an error";
}

void Check(const char* what, int32_t (*convert)(std::string_view), std::string_view text,
           const std::optional<int32_t>& expected) {
    std::optional<int32_t> value;
    try {
        value = convert(text);
    } catch (const tessaly::Error& error) {
        const std::string message = "'" + std::string(text) + "' is not a valid integer value";
        if (error.Message() != message) {
            Fail(std::string(what) + " of " + Quoted(text) + " failed with " +
                 Quoted(error.Message()));
        }
    }
    if (value != expected) {
        Fail(std::string(what) + " of " + Quoted(text) + " gave " + Show(value) + ", expected " +
             Show(expected));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Check("ParseSize", tessaly::ParseSize, text, PlainSize(text));
    Check("ParseCoordinate", tessaly::ParseCoordinate, text, PlainDecimal(text));
    return 0;
}
