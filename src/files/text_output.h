// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <charconv>
#include <ostream>
#include <string>
#include <string_view>

namespace tessaly {

// Every line the tool writes ends with CR LF.
inline void WriteLine(std::ostream& out, std::string_view line) {
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    out.write("\r\n", 2);
}

// Appends the decimal digits of a whole number, without the allocation of
// std::to_string: reports and explanations write millions of numbers.
template <typename Number>
void AppendDecimal(std::string& text, Number value) {
    std::array<char, 24> digits{};
    const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    text.append(digits.data(), static_cast<std::size_t>(written.ptr - digits.data()));
}

// Writes the texts separated by single tabs, as one line.
template <typename Texts>
void WriteTabbedLine(std::ostream& out, const Texts& texts) {
    bool first = true;
    for (std::string_view text : texts) {
        if (!first) {
            out.put('\t');
        }
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        first = false;
    }
    out.write("\r\n", 2);
}

}  // namespace tessaly
