// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench_data.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace tessaly::bench {

namespace {

constexpr uint64_t kSequenceSeed = 0x7e55a1f0u;
constexpr uint64_t kFileSeed = 0x5e9f11e5u;
constexpr int64_t kLargeFileBytes = 50'000'000;
constexpr std::size_t kLettersPerLine = 60;
constexpr std::size_t kLinesPerWrite = 4096;

// Each 64-bit draw gives 32 letters, two bits apiece, so making 50 MB of
// input stays well under a second.
class LetterSource {
  public:
    explicit LetterSource(uint64_t seed) : engine_(seed) {}

    char Next() {
        if (left_ == 0) {
            bits_ = engine_();
            left_ = 32;
        }
        const char letter = "ACGT"[bits_ & 3];
        bits_ >>= 2;
        --left_;
        return letter;
    }

  private:
    std::mt19937_64 engine_;
    uint64_t bits_ = 0;
    int left_ = 0;
};

std::string MakeTempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tessaly-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "Cannot create " + pattern);
    }
    return pattern;
}

}  // namespace

Sequence RandomBases(std::size_t count, uint64_t seed) {
    LetterSource source(seed);
    Sequence bases(count, 'A');
    for (char& letter : bases) {
        letter = source.Next();
    }
    return bases;
}

const Sequence& BenchSequence() {
    static const Sequence sequence = RandomBases(kSequenceLength, kSequenceSeed);
    return sequence;
}

RegionList RandomChain(std::size_t count, int32_t n, uint64_t seed) {
    // Sorted random positions paired off in order give First <= Last within
    // a region and Last <= next First between neighbours.
    std::mt19937_64 engine(seed);
    std::uniform_int_distribution<int32_t> position(1, n);
    std::vector<int32_t> ends(2 * count);
    for (int32_t& end : ends) {
        end = position(engine);
    }
    std::sort(ends.begin(), ends.end());
    RegionList regions(count);
    for (std::size_t i = 0; i < count; ++i) {
        regions[i] = Region{ends[2 * i], ends[2 * i + 1]};
    }
    return regions;
}

ScratchSequenceFile::ScratchSequenceFile(int64_t minimumBytes, uint64_t seed)
    : folder_(MakeTempFolder()), path_(folder_ + "/sequence.seq") {
    try {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        LetterSource source(seed);
        const std::size_t lineBytes = kLettersPerLine + 2;
        std::string block;
        block.reserve(lineBytes * kLinesPerWrite);
        while (bytes_ < minimumBytes && out) {
            block.clear();
            for (std::size_t line = 0; line < kLinesPerWrite && bytes_ < minimumBytes; ++line) {
                for (std::size_t i = 0; i < kLettersPerLine; ++i) {
                    block.push_back(source.Next());
                }
                block.append("\r\n");
                bytes_ += static_cast<int64_t>(lineBytes);
                letters_ += static_cast<int64_t>(kLettersPerLine);
            }
            out.write(block.data(), static_cast<std::streamsize>(block.size()));
        }
        out.close();
        if (!out) {
            throw std::runtime_error("Cannot write " + path_);
        }
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        throw;
    }
}

ScratchSequenceFile::~ScratchSequenceFile() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

const ScratchSequenceFile& LargeSequenceFile() {
    static const ScratchSequenceFile file(kLargeFileBytes, kFileSeed);
    return file;
}

}  // namespace tessaly::bench
