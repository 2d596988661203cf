// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <string>

namespace tessaly {

// Appends the decimal digits of a whole number, without the allocation of
// std::to_string: reports and explanations write millions of numbers.
template <typename Number>
void AppendDecimal(std::string& text, Number value) {
    std::array<char, 24> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    text.append(digits.data(), static_cast<std::size_t>(written.ptr - digits.data()));
}

}  // namespace tessaly
