// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "domain/region.h"
#include "domain/sequence.h"

namespace tessaly::bench {

// The length of the shared random sequence the search, map and layout
// benchmarks run on.
inline constexpr int32_t kSequenceLength = 5'000'000;

// `count` random letters A, C, G, T, the same for the same seed.
Sequence RandomBases(std::size_t count, uint64_t seed);

// The shared 5,000,000-base sequence, made on first use with a fixed seed.
const Sequence& BenchSequence();

// `count` random regions on positions 1..n forming a chain (ascending,
// neighbours may share a boundary position), the same for the same seed.
RegionList RandomChain(std::size_t count, int32_t n, uint64_t seed);

// A sequence file in a fresh temporary folder: random letters, 60 a line,
// CR LF line ends, at least `minimumBytes` long. The folder goes with it.
class ScratchSequenceFile {
  public:
    ScratchSequenceFile(int64_t minimumBytes, uint64_t seed);
    ~ScratchSequenceFile();
    ScratchSequenceFile(const ScratchSequenceFile&) = delete;
    ScratchSequenceFile& operator=(const ScratchSequenceFile&) = delete;

    const std::string& Path() const { return path_; }
    int64_t Bytes() const { return bytes_; }
    int64_t Letters() const { return letters_; }

  private:
    std::string folder_;
    std::string path_;
    int64_t bytes_ = 0;
    int64_t letters_ = 0;
};

// The 50 MB file the loader benchmarks read, written on first use and
// removed when the program ends. Throws when it cannot be written.
const ScratchSequenceFile& LargeSequenceFile();

}  // namespace tessaly::bench
