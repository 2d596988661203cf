#include "files/sequence_loader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "domain/error.h"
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
    std::string everyByte;
    for (int b = 0; b < 256; ++b) {
        everyByte.push_back(static_cast<char>(b));
    }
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
        for (std::size_t i = 0; i < c.steps; ++i) {
            expected.push_back("PumpEvents");
            expected.push_back("Step");
        }
        expected.push_back("Finish");
        EXPECT_EQ(sink.calls, expected) << "size " << c.size;
        EXPECT_EQ(sink.percentages, c.percentages) << "size " << c.size;
    }
}

TEST(LoadSequenceTest, AFileThatCannotBeOpenedEmptiesTheSequenceAndNamesThePath) {
    TempFolder folder;
    for (const std::string& path : {folder.File("missing.SEQ"), folder.Path().string()}) {
        Sequence sequence = "ACGT";
        RecordingSink sink;
        try {
            LoadSequence(path, sequence, sink);
            FAIL() << "no error for " << path;
        } catch (const Error& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot open file " + path);
        }
        EXPECT_TRUE(sequence.empty());
        EXPECT_EQ(sink.calls, (std::vector<std::string>{"Start", "Finish"}));
    }
}

TEST(LoadSequenceTest, AReadThatFailsPartWayIsAnErrorAndKeepsNothing) {
    // Reading this process's memory from address 0 fails with EIO.
    Sequence sequence = "ACGT";
    RecordingSink sink;
    try {
        LoadSequence("/proc/self/mem", sequence, sink);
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
    testing::MakeSparseFile(gigabyte, (1LL << 30) - 4);
    {
        std::ofstream tail(gigabyte, std::ios::binary | std::ios::app);
        tail << "acgT";
    }
    Sequence sequence;
    RecordingSink sink;
    LoadSequence(gigabyte, sequence, sink);
    EXPECT_EQ(sequence, "ACGT");
    EXPECT_EQ(sink.maximum, (1 << 30) / 65535);
    EXPECT_EQ(sink.progress, sink.maximum);

    const std::string tooLarge = folder.File("too-large.SEQ");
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

}  // namespace
}  // namespace tessaly
