// SPDX-License-Identifier: GPL-3.0-or-later
// Loads the input as a sequence file, from memory through the stream
// loader, and compares the letters with a plain filter: A, C, G and T in
// either case, upper-cased, in file order, every other byte dropped (a byte
// 26 included: a sequence file has no end mark).
// The progress calls must follow the chunks. The letter filter is also run
// by itself at every vector level, with letters in its slack that must not
// leak into the result.
//
// Input: a mode byte, then the file's bytes. A mode below 0x80 loads in
// chunks of 65535 bytes, as the program does; a mode M of 0x80 or more in
// chunks of M - 0x70 bytes (16 to 143: one and more vector widths, ending
// at every alignment against them), so that inputs of a few hundred bytes
// cross several chunk boundaries. The unit tests cross the real chunk's
// boundaries; whole chunks here would cost a hundred times more per input.

#include <algorithm>
#include <ios>
#include <istream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/letter_filter.h"
#include "domain/error.h"
#include "files/sequence_loader.h"
#include "fuzz_input.h"

namespace {

using tessaly::fuzzing::Fail;
using tessaly::fuzzing::Quoted;

std::string PlainLetters(std::string_view bytes) {
    std::string letters(bytes.size(), '\0');
    std::size_t kept = 0;
    for (char c : bytes) {
        if (c == 'A' || c == 'C' || c == 'G' || c == 'T') {
            letters[kept++] = c;
        } else if (c == 'a' || c == 'c' || c == 'g' || c == 't') {
            letters[kept++] = static_cast<char>(c - 'a' + 'A');
        }
    }
    letters.resize(kept);
    return letters;
}

// Records the calls and checks their order as they come.
class CheckingSink final : public tessaly::ProgressSink {
  public:
    void Start() override { Expect(calls_ == 0, "Start"); }
    void SetMaximum(int32_t maximum) override {
        Expect(calls_ == 1, "SetMaximum");
        maximum_ = maximum;
    }
    void PumpEvents() override { Expect(calls_ >= 2 && calls_ % 2 == 0, "PumpEvents"); }
    void Step() override {
        Expect(calls_ >= 3 && calls_ % 2 == 1, "Step");
        ++steps_;
    }
    void Finish() override {
        Expect(calls_ >= 2 && calls_ % 2 == 0, "Finish");
        finished_ = true;
    }

    int32_t Maximum() const { return maximum_; }
    int64_t Steps() const { return steps_; }
    bool Finished() const { return finished_; }

  private:
    void Expect(bool inOrder, const char* call) {
        if (!inOrder || finished_) {
            Fail(std::string("progress call ") + call + " out of order after " +
                 std::to_string(calls_) + " calls");
        }
        ++calls_;
    }

    int calls_ = 0;
    int32_t maximum_ = -1;
    int64_t steps_ = 0;
    bool finished_ = false;
};

std::size_t ChunkSizeOf(uint8_t mode) {
    return mode < 0x80 ? tessaly::kChunkSize : std::size_t{mode} - 0x70;
}

// A read-only stream buffer over bytes in memory, which it never writes.
// It can seek, so the loader takes the size from it as from a file, and it
// hands the bytes over with no copy of its own.
class MemoryBuffer final : public std::streambuf {
  public:
    explicit MemoryBuffer(std::string_view bytes) {
        // setg wants char*; nothing here writes through it.
        char* begin = const_cast<char*>(bytes.data());
        setg(begin, begin, begin + bytes.size());
    }

  protected:
    pos_type seekoff(off_type offset, std::ios_base::seekdir way,
                     std::ios_base::openmode which) override {
        const off_type size = egptr() - eback();
        const off_type base = way == std::ios_base::beg   ? 0
                              : way == std::ios_base::cur ? gptr() - eback()
                                                          : size;
        const off_type to = base + offset;
        if ((which & std::ios_base::in) == 0 || to < 0 || to > size) {
            return pos_type(off_type(-1));
        }
        setg(eback(), eback() + to, egptr());
        return pos_type(to);
    }
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override {
        return seekoff(off_type(position), std::ios_base::beg, which);
    }
};

void CheckLoader(std::string_view bytes, const std::string& expected, std::size_t chunkSize) {
    MemoryBuffer buffer(bytes);
    std::istream in(&buffer);
    tessaly::Sequence sequence = "GATTACA";  // must be replaced whole
    CheckingSink sink;
    try {
        tessaly::LoadSequenceInChunks(in, "input", sequence, sink, chunkSize);
    } catch (const tessaly::Error& error) {
        Fail("LoadSequence failed: " + error.Message());
    }
    if (sequence != expected) {
        Fail("LoadSequence of " + Quoted(bytes) + " gave " + Quoted(sequence) + ", expected " +
             Quoted(expected));
    }
    const auto chunks = static_cast<int64_t>(bytes.size() / chunkSize);
    if (!sink.Finished() || sink.Maximum() != chunks || sink.Steps() != chunks + 1) {
        Fail("an input of " + std::to_string(bytes.size()) + " bytes in chunks of " +
             std::to_string(chunkSize) + " gave the maximum " + std::to_string(sink.Maximum()) +
             " and " + std::to_string(sink.Steps()) + " steps");
    }
}

// The input and the output buffers are made once for all levels, and each
// result is compared where it lies.
void CheckFilter(std::string_view bytes, const std::string& expected) {
    constexpr std::size_t slack = tessaly::kLetterFilterSlack;
    std::vector<char> in(bytes.size() + slack, 'a');
    std::copy(bytes.begin(), bytes.end(), in.begin());
    std::vector<char> out(bytes.size() + slack);
    for (tessaly::VectorLevel level : tessaly::AvailableVectorLevels()) {
        std::fill(out.begin(), out.end(), 'x');
        const std::size_t kept = tessaly::KeepLetters(level, in.data(), bytes.size(), out.data());
        const std::string_view letters(out.data(), kept);
        if (letters != expected) {
            Fail("KeepLetters at level " + std::to_string(static_cast<int>(level)) + " of " +
                 Quoted(bytes) + " gave " + Quoted(letters) + ", expected " + Quoted(expected));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    tessaly::fuzzing::InputBytes input(data, size);
    const std::size_t chunkSize = ChunkSizeOf(input.Byte());
    const std::string_view bytes = input.Rest();
    const std::string expected = PlainLetters(bytes);
    CheckFilter(bytes, expected);
    CheckLoader(bytes, expected, chunkSize);
    return 0;
}
