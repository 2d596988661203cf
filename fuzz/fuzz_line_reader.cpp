// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the input line by line with LineReader and compares the lines with
// a plain splitting under the same rule. The first byte chooses how the
// stream hands its bytes over: all at once, or a few at a time, so that a
// CR and its LF, or a byte 26, may fall on either side of a refill.

#include <istream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "files/text_rules.h"
#include "fuzz_input.h"

namespace {

using tessaly::fuzzing::Fail;
using tessaly::fuzzing::Quoted;

// A stream buffer that shows at most `piece` bytes of its text at a time.
class TrickleBuffer : public std::streambuf {
  public:
    TrickleBuffer(std::string_view text, std::size_t piece) : text_(text), piece_(piece) {}

  protected:
    int_type underflow() override {
        if (gptr() < egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        if (offset_ >= text_.size()) {
            return traits_type::eof();
        }
        const std::size_t count = std::min(piece_, text_.size() - offset_);
        char* from = const_cast<char*>(text_.data()) + offset_;
        setg(from, from, from + count);
        offset_ += count;
        return traits_type::to_int_type(*gptr());
    }

  private:
    std::string_view text_;
    std::size_t piece_;
    std::size_t offset_ = 0;
};

std::vector<std::string> ReadAll(std::istream& in, bool askTwice) {
    tessaly::LineReader reader(in);
    std::vector<std::string> lines;
    while (!reader.AtEnd()) {
        if (askTwice && reader.AtEnd()) {
            Fail("AtEnd changed its answer without a read");
        }
        lines.push_back(reader.ReadLine());
    }
    const std::string after = reader.ReadLine();
    if (!after.empty() || !reader.AtEnd()) {
        Fail("reading at the end gave " + Quoted(after));
    }
    return lines;
}

std::string Describe(const std::vector<std::string>& lines) {
    std::string text = std::to_string(lines.size()) + " lines:";
    for (const auto& line : lines) {
        text += " " + Quoted(line);
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    tessaly::fuzzing::InputBytes input(data, size);
    const uint8_t mode = input.Byte();
    const std::string text(input.Rest());
    const bool askTwice = (mode & 0x80) != 0;
    const std::size_t piece = mode & 0x0F;

    std::vector<std::string> lines;
    if (piece == 0) {
        std::istringstream in(text);
        lines = ReadAll(in, askTwice);
    } else {
        TrickleBuffer buffer(text, piece);
        std::istream in(&buffer);
        lines = ReadAll(in, askTwice);
    }
    const std::vector<std::string> expected = tessaly::fuzzing::PlainLines(text);
    if (lines != expected) {
        Fail("LineReader read " + Quoted(text) + " as " + Describe(lines) + "; expected " +
             Describe(expected));
    }
    return 0;
}
