// SPDX-License-Identifier: GPL-3.0-or-later
#include "domain/size_rule.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "domain/error.h"

namespace tessaly {
namespace {

// Checks which texts count as 32-bit integers for the size parser and for the stricter coordinate
// parser. Both go through this helper, which turns the parser's error into an empty value and
// checks on the way that the error quotes the text unchanged. A table can thus hold good and bad
// texts side by side.
template <typename Parse>
std::optional<int32_t> TryParse(Parse parse, const std::string& text) {
    try {
        return parse(text);
    } catch (const Error& error) {
        EXPECT_EQ(error.Message(), "'" + text + "' is not a valid integer value");
        return std::nullopt;
    }
}

struct Case {
    std::string text;
    std::optional<int32_t> value;
};

TEST(ParseSizeTest, DecimalAndHexadecimalTextsAsTheSizeRuleReadsThem) {
    // Hex digits fill a 32-bit pattern, so $FFFFFFFF is -1; leading zeros do not count, while
    // $100000000 needs a 33rd bit and fails. Spaces are allowed only in front, and a sign does not
    // go with a hex prefix. The last text is built with its length because a plain literal would
    // end at the null character.
    const std::vector<Case> cases = {
        {"0", 0},
        {"100", 100},
        {"+12", 12},
        {"-12", -12},
        {"   7", 7},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"$1F", 31},
        {"x1f", 31},
        {"X10", 16},
        {"0x10", 16},
        {"0XfF", 255},
        {"$FFFFFFFF", -1},
        {"$80000000", INT32_MIN},
        {"$000000001", 1},
        {"$100000000", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"12 ", std::nullopt},
        {"\t12", std::nullopt},
        {"1.5", std::nullopt},
        {"abc", std::nullopt},
        {"-$1", std::nullopt},
        {"+0x1", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"+", std::nullopt},
        {"- 1", std::nullopt},
        {"1e3", std::nullopt},
        {std::string("1\0", 2), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TryParse(ParseSize, c.text), c.value) << "text '" << c.text << "'";
    }
}

// Leading spaces and hex prefixes, which the size parser takes, are refused here; the 32-bit
// limits are the same.
TEST(ParseCoordinateTest, OnlyASignAndDecimalDigits) {
    const std::vector<Case> cases = {
        {"0", 0},
        {"-5", -5},
        {"+5", 5},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {" 5", std::nullopt},
        {"$10", std::nullopt},
        {"0x10", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TryParse(ParseCoordinate, c.text), c.value) << "text '" << c.text << "'";
    }
}

}  // namespace
}  // namespace tessaly
