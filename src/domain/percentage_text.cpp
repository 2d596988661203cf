// SPDX-License-Identifier: GPL-3.0-or-later
#include "domain/percentage_text.h"

namespace tessaly {
namespace {

// Converts typed percentages to whole thousandths of a percent and back, in integers only, so a
// text made from a value of 0 to 100000 parses to that same value.
bool DigitsOnly(const std::string& text) {
    return text.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

std::optional<int32_t> ParsePercentage(const std::string& text) {
    const auto point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    // The length and digit checks come before std::stoi, which would otherwise accept signs and
    // throw on empty text. "7." and ".5" are both refused.
    if (whole.empty() || whole.size() > 3 || fraction.size() > 3 || !DigitsOnly(whole) ||
        !DigitsOnly(fraction) || (point != std::string::npos && fraction.empty())) {
        return std::nullopt;
    }
    // Padding to three digits gives thousandths: "7.5" becomes 7 * 1000 + 500 = 7500.
    const int32_t value = std::stoi(whole) * 1000 +
                          (fraction.empty() ? 0 : std::stoi((fraction + "00").substr(0, 3)));
    if (value > 100'000) {
        return std::nullopt;
    }
    return value;
}

std::string PercentText(int32_t millipercent) {
    std::string text = std::to_string(millipercent / 1000);
    const int32_t thousandths = millipercent % 1000;
    if (thousandths != 0) {
        // Adding 1000 keeps the leading zeros: 50 gives "1050", then "050", then "05".
        std::string decimals = std::to_string(1000 + thousandths).substr(1);
        decimals.erase(decimals.find_last_not_of('0') + 1);
        text += "." + decimals;
    }
    return text;
}

}  // namespace tessaly
