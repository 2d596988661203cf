// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The scan over the base bitmaps' planes, shared by the kernels of each
// instruction set. The AVX2 kernel lives in a file of its own compiled for
// AVX2, so that its 256-bit vectors never cross into code that is not; only
// these plain structs and the sink pass between the two.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessaly::plane_scan {

// One letter to test: its offset in the site and the planes it accepts.
struct PlaneLetter {
    std::size_t offset;
    int planes;
};

// What one scan reads: the four planes of a base each, the lane length in
// bytes, the letters to test, most selective first, and how many of them
// are tested before the first check for no match.
struct PlaneScan {
    const uint8_t* planes[4];
    std::size_t stride;
    const PlaneLetter* letters;
    std::size_t letterCount;
    std::size_t untested;
};

// Takes each byte of the planes where all letters matched, with its lane bits.
class MatchSink {
  public:
    virtual void Add(std::size_t byte, uint8_t bits) = 0;

  protected:
    ~MatchSink() = default;
};

// Tests `Kernel::kWidth` bytes (eight times as many starts) at a time.
template <typename Kernel>
void ScanPlanes(const PlaneScan& scan, MatchSink& sink) {
    constexpr std::size_t width = Kernel::kWidth;
    const std::size_t stride = scan.stride;
    // Each letter's planes with its offset applied, so that the scan reads
    // them with no test of which planes the letter accepts.
    struct Sources {
        const uint8_t* planes[4];
        int count;
    };
    std::vector<Sources> letters(scan.letterCount);
    for (std::size_t l = 0; l < scan.letterCount; ++l) {
        letters[l].count = 0;
        for (int base = 0; base < 4; ++base) {
            if ((scan.letters[l].planes >> base) & 1) {
                letters[l].planes[letters[l].count++] = scan.planes[base] + scan.letters[l].offset;
            }
        }
    }
    const auto accepted = [](const Sources& letter, std::size_t at) {
        typename Kernel::Vector any = Kernel::Load(letter.planes[0] + at);
        for (int p = 1; p < letter.count; ++p) {
            any = Kernel::Or(any, Kernel::Load(letter.planes[p] + at));
        }
        return any;
    };
    // The leading letters leave a match in nearly every vector: they are
    // tested together, with no branch between them that would not pay.
    const std::size_t untested =
        scan.untested < scan.letterCount ? scan.untested : scan.letterCount;
    for (std::size_t block = 0; block < stride; block += width) {
        typename Kernel::Vector match = Kernel::AllOnes();
        std::size_t l = 0;
        for (; l < untested; ++l) {
            match = Kernel::And(match, accepted(letters[l], block));
        }
        bool empty = untested > 0 && Kernel::IsZero(match);
        for (; l < scan.letterCount && !empty; ++l) {
            match = Kernel::And(match, accepted(letters[l], block));
            empty = Kernel::IsZero(match);
        }
        if (empty) {
            continue;
        }
        uint8_t bytes[width];
        Kernel::Store(bytes, match);
        // Only the bytes that hold a match, and none past the lanes' end.
        uint64_t found = Kernel::NonZeroBytes(match);
        if (stride - block < width) {
            found &= (uint64_t{1} << (stride - block)) - 1;
        }
        while (found != 0) {
            const auto i = static_cast<std::size_t>(__builtin_ctzll(found));
            found &= found - 1;
            sink.Add(block + i, bytes[i]);
        }
    }
}

#if defined(__x86_64__)
// The AVX2 scan; call it only where the processor has AVX2.
void ScanPlanesAvx2(const PlaneScan& scan, MatchSink& sink);
#endif

}  // namespace tessaly::plane_scan
