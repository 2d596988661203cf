// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/line_reader.h"

namespace tessaly {

namespace {

constexpr int kCarriageReturn = '\r';
constexpr int kLineFeed = '\n';
constexpr int kEndOfFileMark = 26;

}  // namespace

bool LineReader::AtEnd() {
    // Once set, ended_ stays set, so the stream is not asked again after the end.
    if (!ended_) {
        // sgetc looks without taking the byte, so ReadLine still gets it.
        const int next = source_.sgetc();
        ended_ = next == std::streambuf::traits_type::eof() || next == kEndOfFileMark;
    }
    return ended_;
}

std::string LineReader::ReadLine() {
    std::string line;
    while (!AtEnd()) {
        const int c = source_.sbumpc();
        if (c == kCarriageReturn) {
            // "A\r\nB" reads as "A", "B"; "A\r\rB" as "A", "", "B".
            if (source_.sgetc() == kLineFeed) {
                source_.sbumpc();
            }
            break;
        }
        line.push_back(static_cast<char>(c));
    }
    return line;
}

}  // namespace tessaly
