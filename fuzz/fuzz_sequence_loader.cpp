// Loads the input as a sequence file and compares the letters with a plain
// filter: A, C, G and T in either case, upper-cased, in file order, every
// other byte dropped (a byte 26 included: a sequence file has no end mark).
// The progress calls must follow the chunks. The letter filter is also run
// by itself at every vector level, with letters in its slack that must not
// leak into the result.
//
// Input: a mode byte, then the file's bytes. A mode of 0xF8 or more repeats
// the bytes to fill one or two whole chunks of 65535 bytes, two or one byte
// short of them, or one byte past them.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/letter_filter.h"
#include "domain/error.h"
#include "files/sequence_loader.h"
#include "fuzz_input.h"

namespace {

using tessaly::fuzzing::Fail;
using tessaly::fuzzing::Quoted;

std::string PlainLetters(std::string_view bytes) {
    std::string letters;
    for (char c : bytes) {
        switch (c) {
            case 'A':
            case 'C':
            case 'G':
            case 'T':
                letters += c;
                break;
            case 'a':
            case 'c':
            case 'g':
            case 't':
                letters += static_cast<char>(c - 'a' + 'A');
                break;
            default:
                break;
        }
    }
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

std::string FileBytes(tessaly::fuzzing::InputBytes& input) {
    const uint8_t mode = input.Byte();
    std::string bytes(input.Rest());
    if (mode < 0xF8 || bytes.empty()) {
        return bytes;
    }
    const std::size_t chunks = 1 + (mode & 1);
    const std::size_t size = chunks * tessaly::kChunkSize + ((mode >> 1) & 3) - 2;
    std::string repeated;
    repeated.reserve(size);
    while (repeated.size() < size) {
        repeated.append(bytes, 0, size - repeated.size());
    }
    return repeated;
}

void CheckLoader(const std::string& bytes, const std::string& expected) {
    char path[] = "/tmp/tessaly-fuzz-sequence-XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0) {
        Fail("cannot make a temporary file");
    }
    const bool written =
        ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    if (!written) {
        ::unlink(path);
        Fail("cannot write the temporary file");
    }
    tessaly::Sequence sequence = "GATTACA";  // must be replaced whole
    CheckingSink sink;
    try {
        tessaly::LoadSequence(path, sequence, sink);
    } catch (const tessaly::Error& error) {
        ::unlink(path);
        Fail("LoadSequence failed: " + error.Message());
    }
    ::unlink(path);
    if (sequence != expected) {
        Fail("LoadSequence of " + Quoted(bytes) + " gave " + Quoted(sequence) + ", expected " +
             Quoted(expected));
    }
    const auto chunks = static_cast<int64_t>(bytes.size() / tessaly::kChunkSize);
    if (!sink.Finished() || sink.Maximum() != chunks || sink.Steps() != chunks + 1) {
        Fail("a file of " + std::to_string(bytes.size()) + " bytes gave the maximum " +
             std::to_string(sink.Maximum()) + " and " + std::to_string(sink.Steps()) + " steps");
    }
}

void CheckFilter(const std::string& bytes, const std::string& expected) {
    constexpr std::size_t slack = tessaly::kLetterFilterSlack;
    std::vector<char> in(bytes.begin(), bytes.end());
    in.resize(bytes.size() + slack, 'a');
    for (tessaly::VectorLevel level : tessaly::AvailableVectorLevels()) {
        std::vector<char> out(bytes.size() + slack, 'x');
        const std::size_t kept = tessaly::KeepLetters(level, in.data(), bytes.size(), out.data());
        const std::string letters(out.data(), kept);
        if (letters != expected) {
            Fail("KeepLetters at level " + std::to_string(static_cast<int>(level)) + " of " +
                 Quoted(bytes) + " gave " + Quoted(letters) + ", expected " + Quoted(expected));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    tessaly::fuzzing::InputBytes input(data, size);
    const std::string bytes = FileBytes(input);
    const std::string expected = PlainLetters(bytes);
    CheckFilter(bytes, expected);
    CheckLoader(bytes, expected);
    return 0;
}
