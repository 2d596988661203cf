// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <istream>
#include <string>

namespace tessaly {

// Reads text lines the way every text file of the tool is read: CR ends a
// line and swallows one LF right after it, a lone LF is an ordinary
// character, byte 26 or the physical end ends the file, and a line has no
// length limit. Reading at the end gives the empty text.
class LineReader {
  public:
    explicit LineReader(std::istream& in) : source_(*in.rdbuf()) {}

    bool AtEnd();
    std::string ReadLine();

  private:
    std::streambuf& source_;
    bool ended_ = false;
};

}  // namespace tessaly
