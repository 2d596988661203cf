// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "texts/decimal_text.h"

namespace tessaly {

// Every line the tool writes ends with CR LF.
inline void WriteLine(std::ostream& out, std::string_view line) {
    out.write(line.data(), static_cast<std::streamsize>(line.size()));
    out.write("\r\n", 2);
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
