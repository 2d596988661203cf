// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/sequence_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "domain/error.h"
#include "files/file_errors.h"
#include "support/fault_kit.h"
#include "support/temp_folder.h"

namespace tessaly {
namespace {

using testing::TempFolder;

// Records the calls in order and keeps the progress the way a display does.
class RecordingSink : public ProgressSink {
  public:
    void Start() override { calls.push_back("Start"); }
    void SetMaximum(int32_t value) override {
        calls.push_back("SetMaximum(" + std::to_string(value) + ")");
        maximum = value;
    }
    void PumpEvents() override { calls.push_back("PumpEvents"); }
    void Step() override {
        // The caller may step more often than the maximum. The clamp holds progress there, so with
        // a maximum of 2 three steps give progress 1, 2, 2 and percentages 50, 100, 100. With a
        // maximum of 0 progress stays at 0.
        calls.push_back("Step");
        progress = std::min(progress + 1, maximum);
        percentages.push_back(ProgressPercentage(progress, maximum));
    }
    void Finish() override { calls.push_back("Finish"); }

    std::vector<std::string> calls;
    std::vector<int> percentages;
    int32_t maximum = 0;
    int32_t progress = 0;
};

TEST(LoadSequenceTest, KeepsOnlyTheFourLettersInEitherCaseUpperCased) {
    struct Case {
        std::string bytes;
        std::string letters;
    };
    // Holds each byte value once, in order. The four letters occur in it in upper case and later
    // in lower case, which gives ACGTACGT.
    std::string everyByte;
    for (int b = 0; b < 256; ++b) {
        everyByte.push_back(static_cast<char>(b));
    }
    // U is not one of the letters: "ac gt\r\nNNua" keeps a, c, g, t and the last a. The title line
    // gives the two t's of "title" ahead of ACG. The text with NUL bytes needs its length of 5
    // spelled out, or the string would end at the first NUL.
    const std::vector<Case> cases = {
        {"acgtACGT", "ACGTACGT"},
        {std::string("ac gt\r\nNNua"), "ACGTA"},
        {">seq1 title\r\n1 acgu\r\n", "TTACG"},  // a title line is not recognised
        {std::string("A\0C\0G", 5), "ACG"},
        {everyByte, "ACGTACGT"},
        {"", ""},
        {"xyz 123", ""},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        // The old content must be gone after the load, even where the bytes hold no letter and the
        // result is empty.
        Sequence sequence = "previous";
        RecordingSink sink;
        LoadSequence(folder.Write("s.SEQ", c.bytes), sequence, sink);
        EXPECT_EQ(sequence, c.letters) << "bytes: " << c.bytes;
    }
}

TEST(LoadSequenceTest, StepsOncePerChunkAndNeverPastTheMaximum) {
    struct Case {
        std::size_t size;
        int32_t maximum;
        std::size_t steps;
        std::vector<int> percentages;
    };
    // The maximum is the size divided by 65535, rounded down, and there is one step more than
    // that. 200000 bytes give 3 and four steps: three whole chunks and a short one. 65535 bytes
    // give 1 and two steps, because after a full chunk another read has to find the end.
    const std::vector<Case> cases = {
        {0, 0, 1, {0}},
        {10, 0, 1, {0}},
        {65535, 1, 2, {100, 100}},
        {100000, 1, 2, {100, 100}},
        {131070, 2, 3, {50, 100, 100}},
        {200000, 3, 4, {33, 66, 100, 100}},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        const std::string path = folder.Write("s.SEQ", std::string(c.size, 'g'));
        Sequence sequence;
        RecordingSink sink;
        LoadSequence(path, sequence, sink);
        EXPECT_EQ(sequence, std::string(c.size, 'G'));
        std::vector<std::string> expected = {"Start",
                                             "SetMaximum(" + std::to_string(c.maximum) + ")"};
        // Events are pumped ahead of each step, so the order of the two calls is part of what is
        // compared.
        for (std::size_t i = 0; i < c.steps; ++i) {
            expected.push_back("PumpEvents");
            expected.push_back("Step");
        }
        expected.push_back("Finish");
        EXPECT_EQ(sink.calls, expected) << "size " << c.size;
        EXPECT_EQ(sink.percentages, c.percentages) << "size " << c.size;
    }
}

// A missing file and a folder by path, and a stream that failed to open
// (as a std::ifstream of a missing file has), are one refusal.
TEST(LoadSequenceTest, AFileThatCannotBeOpenedEmptiesTheSequenceAndNamesThePath) {
    TempFolder folder;
    const std::string missing = folder.File("missing.SEQ");
    struct Case {
        std::string path;
        bool asStream;
    };
    for (const Case& c :
         {Case{missing, false}, Case{folder.Path().string(), false}, Case{missing, true}}) {
        Sequence sequence = "ACGT";
        RecordingSink sink;
        try {
            if (c.asStream) {
                // The stream is already in a failed state when it is handed over. The path beside
                // it serves for the message, which must read the same as when the loader opens the
                // file itself.
                std::ifstream in(c.path, std::ios::binary);
                LoadSequence(in, c.path, sequence, sink);
            } else {
                LoadSequence(c.path, sequence, sink);
            }
            // FAIL returns from the test at once, so the checks after the catch run just when an
            // error was thrown.
            FAIL() << "no error for " << c.path;
        } catch (const Error& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot open file " + c.path);
        }
        EXPECT_TRUE(sequence.empty());
        // Finish is called although the load was refused, so a display that was started is also
        // closed. No maximum is set, since no size was ever taken.
        EXPECT_EQ(sink.calls, (std::vector<std::string>{"Start", "Finish"}));
    }
}

TEST(LoadSequenceTest, AReadThatFailsPartWayIsAnErrorAndKeepsNothing) {
    // Reading this process's memory from address 0 fails with EIO.
    Sequence sequence = "ACGT";
    RecordingSink sink;
    try {
        // The path opens without trouble and fails at the read, so this reaches the read's own
        // error and not the refusal to open.
        LoadSequence("/proc/self/mem", sequence, sink);
        // A loader that looked just at the number of bytes it got would take the failure for an
        // empty file and return normally.
        FAIL() << "a failed read passed for the end of the file";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()), "I/O error 5");
    }
    EXPECT_TRUE(sequence.empty());
    EXPECT_EQ(sink.calls.back(), "Finish");
}

TEST(LoadSequenceTest, AGigabyteFileLoadsAndOneOfTwoGigabytesIsRefused) {
    // Sparse files: a gigabyte of NUL bytes and four letters at the very end
    // loads as those four letters; a file of 2^31 bytes has positions that
    // no 32-bit integer holds, and is refused before any read.
    TempFolder folder;
    const std::string gigabyte = folder.File("gigabyte.SEQ");
    // The four letters appended below bring the size to exactly 2^30 bytes.
    testing::MakeSparseFile(gigabyte, (1LL << 30) - 4);
    {
        // Append mode keeps the sparse content and writes after it; a plain output stream would
        // truncate the file. The inner block closes the stream, so the letters are in the file
        // before the load.
        std::ofstream tail(gigabyte, std::ios::binary | std::ios::app);
        tail << "acgT";
    }
    Sequence sequence;
    RecordingSink sink;
    LoadSequence(gigabyte, sequence, sink);
    EXPECT_EQ(sequence, "ACGT");
    // 2^30 / 65535 is 16384, with 16384 bytes left over for the last, short chunk.
    EXPECT_EQ(sink.maximum, (1 << 30) / 65535);
    EXPECT_EQ(sink.progress, sink.maximum);

    const std::string tooLarge = folder.File("too-large.SEQ");
    // 2^31 is the smallest size refused; the largest value of a signed 32-bit integer is
    // 2147483647. The shift is done on a long long because the result does not fit an int.
    testing::MakeSparseFile(tooLarge, 1LL << 31);
    sequence = "ACGT";
    RecordingSink refused;
    try {
        LoadSequence(tooLarge, sequence, refused);
        FAIL() << "a file of 2^31 bytes was loaded";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot read file " + tooLarge +
                                                 ": a sequence file must be smaller than "
                                                 "2147483648 bytes");
    }
    EXPECT_TRUE(sequence.empty());
    EXPECT_EQ(refused.calls.back(), "Finish");
}

// ------------------------------------------------------------ from a stream

// Hands out its bytes at most `piece` at a time and cannot seek. Once
// `failAt` bytes are out, the next read throws the error of a failed read.
class PieceBuffer : public std::streambuf {
  public:
    // Without a failAt the limit is npos, which no count of bytes reaches, so the buffer simply
    // ends after its last byte.
    PieceBuffer(std::string bytes, std::size_t piece, std::size_t failAt = std::string::npos)
        : bytes_(std::move(bytes)), piece_(piece), failAt_(failAt) {}

  protected:
    int_type underflow() override {
        if (gptr() < egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        // This must come before the size is worked out. At failAt the piece would come to 0 bytes,
        // and the failure would look like the end of the data.
        if (handedOut_ >= failAt_) {
            // An istream catches what its buffer throws and sets badbit. It passes the exception
            // on just when badbit is in its exception mask.
            throw IoError(EIO, "input.SEQ", FileOperation::Read);
        }
        // With pieces of 4096 and a failAt of 100000, 24 whole pieces make 98304 bytes and the
        // next is cut to 1696. The call after that throws.
        const std::size_t n = std::min({piece_, bytes_.size() - handedOut_, failAt_ - handedOut_});
        if (n == 0) {
            return traits_type::eof();
        }
        // The get area points straight into bytes_, with no copy, so the string must not change
        // while a stream reads from it.
        char* begin = bytes_.data() + handedOut_;
        setg(begin, begin, begin + n);
        handedOut_ += n;
        return traits_type::to_int_type(*gptr());
    }

    // Where the reader stands.
    pos_type Position() const {
        // handedOut_ runs ahead of the reader by what is still unread in the get area. With 1000
        // bytes handed out and 700 of them unread, the reader stands at 300.
        return static_cast<off_type>(handedOut_) - static_cast<off_type>(egptr() - gptr());
    }

  private:
    std::string bytes_;
    std::size_t piece_;
    std::size_t failAt_;
    std::size_t handedOut_ = 0;
};

// Says by seeking that it holds `claimed` bytes, whatever it really holds.
class ClaimedSizeBuffer : public PieceBuffer {
  public:
    ClaimedSizeBuffer(std::string bytes, int64_t claimed)
        : PieceBuffer(std::move(bytes), kChunkSize), claimed_(claimed) {}

  protected:
    pos_type seekoff(off_type offset, std::ios_base::seekdir way,
                     std::ios_base::openmode) override {
        // Just the two questions without an offset are answered: where the reader stands and where
        // the end is. Other seeks fail with -1.
        if (offset != 0 || way == std::ios_base::beg) {
            return pos_type(off_type(-1));
        }
        // Asking for the end moves nothing; the get area stays as it was.
        return way == std::ios_base::end ? pos_type(claimed_) : Position();
    }
    // Going back to where the reader stands succeeds, because the seek to the end never left that
    // place. Any other position is refused.
    pos_type seekpos(pos_type position, std::ios_base::openmode) override {
        return position == Position() ? position : pos_type(off_type(-1));
    }

  private:
    int64_t claimed_;
};

// `count` NUL bytes, handed out whole to each request; cannot seek.
class NulBuffer : public std::streambuf {
  public:
    explicit NulBuffer(int64_t count) : left_(count) {}

  protected:
    // Block reads of an istream come here. When nothing is left the count is 0, which the stream
    // takes for its end.
    std::streamsize xsgetn(char* data, std::streamsize size) override {
        const std::streamsize n = std::min<std::streamsize>(size, left_);
        std::memset(data, 0, static_cast<std::size_t>(n));
        left_ -= n;
        return n;
    }

  private:
    int64_t left_;
};

struct Loaded {
    Sequence sequence;
    std::vector<std::string> calls;
};

// The result is returned just when the load succeeds. Tests that expect an error call LoadSequence
// themselves, so that they still hold the sequence and the sink afterwards.
Loaded LoadFromStream(std::istream& in) {
    Loaded loaded{"previous", {}};
    RecordingSink sink;
    LoadSequence(in, "input.SEQ", loaded.sequence, sink);
    loaded.calls = sink.calls;
    return loaded;
}

// The steps are a parameter of their own because they do not follow from the maximum: a stream of
// unknown size has a maximum of 0 and may still take several steps.
std::vector<std::string> CallsForSteps(int32_t maximum, std::size_t steps) {
    std::vector<std::string> calls = {"Start", "SetMaximum(" + std::to_string(maximum) + ")"};
    for (std::size_t i = 0; i < steps; ++i) {
        calls.push_back("PumpEvents");
        calls.push_back("Step");
    }
    calls.push_back("Finish");
    return calls;
}

TEST(LoadSequenceFromStreamTest, GivesThePathVersionsLettersAndProgressOnTheSameBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t alreadyRead;  // taken off the stream before the load
    };
    std::string everyByte;
    for (int b = 0; b < 256; ++b) {
        everyByte.push_back(static_cast<char>(b));
    }
    std::string mixed;
    // Each round adds 256 + 9 = 265 bytes, so 755 rounds give 200075 bytes, which is three whole
    // chunks and a short one.
    while (mixed.size() < 200000) {
        mixed += everyByte + "gaTTaca\r\n";
    }
    const std::vector<Case> cases = {
        {"empty", "", 0},
        {"exactly one chunk", std::string(65535, 'c'), 0},
        {"one chunk and one byte", std::string(65535, 'T') + "a", 0},
        {"mixed case and other bytes", mixed, 0},
        {"read on from where the stream stands", "skip ACGT" + mixed, 5},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        // The file gets just the bytes still ahead of the stream, so both loads see the same
        // input.
        const std::string rest = c.bytes.substr(c.alreadyRead);
        Sequence fromFile;
        RecordingSink fileSink;
        LoadSequence(folder.Write("s.SEQ", rest), fromFile, fileSink);

        std::istringstream in(c.bytes);
        in.ignore(static_cast<std::streamsize>(c.alreadyRead));
        const Loaded fromStream = LoadFromStream(in);
        EXPECT_EQ(fromStream.sequence, fromFile) << c.name;
        EXPECT_EQ(fromStream.calls, fileSink.calls) << c.name;
        // A read that is filled exactly does not set eofbit. For a single whole chunk this holds
        // because the loader reads once more.
        EXPECT_TRUE(in.eof()) << c.name;
    }
}

// Smaller chunks, as the fuzz target loads, scale the maximum and the steps
// and change nothing else.
TEST(LoadSequenceFromStreamTest, SmallerChunksScaleTheStepsAndKeepTheLetters) {
    struct Case {
        std::string bytes;
        std::size_t chunkSize;
        int32_t maximum;
        std::size_t steps;
    };
    // The rule is that of the whole-size chunks: 9 bytes in chunks of 4 give 9 / 4 = 2 and three
    // steps, for 4, 4 and 1 bytes. In chunks of 9 the second step finds nothing. A chunk holding
    // just the N still counts as a step.
    const std::vector<Case> cases = {
        {"", 1, 0, 1},
        {"acgtNacgt", 1, 9, 10},
        {"acgtNacgt", 3, 3, 4},
        {"acgtNacgt", 4, 2, 3},
        {"acgtNacgt", 9, 1, 2},
        {"acgtNacgt", 10, 0, 1},
        {"acgtNacgt", 128, 0, 1},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.bytes);
        Sequence sequence = "previous";
        RecordingSink sink;
        LoadSequenceInChunks(in, "input.SEQ", sequence, sink, c.chunkSize);
        EXPECT_EQ(sequence, c.bytes.empty() ? "" : "ACGTACGT") << c.bytes << " / " << c.chunkSize;
        EXPECT_EQ(sink.calls, CallsForSteps(c.maximum, c.steps)) << c.bytes << " / " << c.chunkSize;
    }
}

TEST(LoadSequenceFromStreamTest, AStreamThatCannotBeSoughtHasNoMaximumAndStepsPerChunk) {
    // 131071 bytes: two whole chunks and one byte, handed out 1000 at a time.
    std::string bytes;
    std::string letters;
    for (int i = 0; i < 26214; ++i) {
        bytes += "acgTn";
        letters += "ACGT";
    }
    bytes += "a";
    letters += "A";
    ASSERT_EQ(bytes.size(), 2 * 65535 + 1);
    // 1000 does not divide 65535, so a chunk is put together from many pieces. There are 132
    // pieces but three steps, which shows that chunks are counted and not the buffer's portions.
    PieceBuffer buffer(bytes, 1000);
    std::istream in(&buffer);
    // Reaching the end sets failbit; the caller's mask must come back
    // without that end raising it.
    in.exceptions(std::ios_base::failbit);
    const Loaded loaded = LoadFromStream(in);
    EXPECT_EQ(loaded.sequence, letters);
    EXPECT_EQ(loaded.calls, CallsForSteps(0, 3));
    // Setting a mask throws at once if the stream's state already holds one of its bits, so
    // restoring failbit over a set failbit would itself raise an error.
    EXPECT_EQ(in.exceptions(), std::ios_base::failbit);
}

TEST(LoadSequenceFromStreamTest, AStreamHoldingMoreThanItSaidIsReadToItsEndInWholeChunks) {
    // As a file that grows while it loads: the letters are all there and
    // the chunks are those of the bytes, not of the size taken first.
    ClaimedSizeBuffer buffer(std::string(70000, 'g'), 10);
    std::istream in(&buffer);
    const Loaded loaded = LoadFromStream(in);
    EXPECT_EQ(loaded.sequence, std::string(70000, 'G'));
    // The claimed 10 bytes give a maximum of 10 / 65535 = 0, while the real 70000 make two chunks,
    // of 65535 and 4465 bytes.
    EXPECT_EQ(loaded.calls, CallsForSteps(0, 2));
}

TEST(LoadSequenceFromStreamTest, AFailingReadIsTheBuffersErrorAndKeepsNothing) {
    // The failure comes in the second chunk, after a whole one was kept.
    PieceBuffer buffer(std::string(200000, 'a'), 4096, 100000);
    std::istream in(&buffer);
    Sequence sequence = "ACGT";
    RecordingSink sink;
    try {
        LoadSequence(in, "input.SEQ", sequence, sink);
        FAIL() << "a failed read passed for the end of the stream";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()), "I/O error 5");
        EXPECT_EQ(error.SystemError(), EIO);
    }
    EXPECT_TRUE(sequence.empty());
    // The second step belongs to the chunk whose read fails.
    EXPECT_EQ(std::count(sink.calls.begin(), sink.calls.end(), "Step"), 2);
    EXPECT_EQ(sink.calls.back(), "Finish");
    EXPECT_TRUE(in.bad());
    // The stream came with the default, empty mask and must leave with it, also when the load ends
    // in an exception.
    EXPECT_EQ(in.exceptions(), std::ios_base::goodbit);
}

TEST(LoadSequenceFromStreamTest, TwoGigabytesAreRefusedUpFrontWhenSoughtAndAsTheyComeOtherwise) {
    ClaimedSizeBuffer claimed("", int64_t{1} << 31);
    // NUL bytes are not letters, so nothing is kept however many arrive. The refusal has to come
    // from counting the bytes read, not from the length of the sequence.
    NulBuffer unsought(int64_t{1} << 31);
    struct Case {
        const char* name;
        std::streambuf* buffer;
        bool beforeAnyRead;
    };
    for (const Case& c : {Case{"sought", &claimed, true}, Case{"not sought", &unsought, false}}) {
        std::istream in(c.buffer);
        Sequence sequence = "ACGT";
        RecordingSink sink;
        try {
            LoadSequence(in, "input.SEQ", sequence, sink);
            // Unlike FAIL, this does not return, so the second case still runs when the first one
            // goes wrong.
            ADD_FAILURE() << "2^31 bytes were loaded, " << c.name;
        } catch (const Error& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Cannot read file input.SEQ: a sequence file must be smaller than "
                      "2147483648 bytes")
                << c.name;
        }
        EXPECT_TRUE(sequence.empty()) << c.name;
        EXPECT_EQ(sink.calls.back(), "Finish") << c.name;
        // The size found by seeking is refused with no maximum and no step. The other stream has
        // stepped through its chunks by then, so just its last call is checked.
        if (c.beforeAnyRead) {
            EXPECT_EQ(sink.calls, (std::vector<std::string>{"Start", "Finish"}));
        }
    }
}

}  // namespace
}  // namespace tessaly
