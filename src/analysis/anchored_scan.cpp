// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/anchored_scan.h"

#include <algorithm>

#include "analysis/cpu_features.h"
#include "analysis/iupac.h"

#if defined(__x86_64__)
#include <immintrin.h>
// Guards the SSE2 and AVX2 code. Where it is not defined, ScanWith keeps only its default case, so
// a request for any kernel runs the portable scan.
#define TESSALY_X86 1
#endif

namespace tessaly {

namespace {

// ChooseAnchors stops at this many, and VectorAnchors sizes its arrays by it and copies without a
// check, so a longer list must not reach the vector kernels.
constexpr std::size_t kMostAnchors = 5;

// The table holds a set of bases as bits, so the number of set bits is the number of bases: 1 for
// A, 2 for R, 4 for N.
int BasesAccepted(unsigned char letter) {
    const uint8_t bases = kIupacBases[letter];
    return __builtin_popcount(bases);
}

// For R this gives the three bytes R, A and G; for A just the one, as the letter itself is skipped
// among the bases. The letter and four bases at most fill the five places.
Anchor AnchorAt(std::string_view site, std::size_t offset) {
    Anchor anchor;
    anchor.offset = offset;
    const auto letter = static_cast<unsigned char>(site[offset]);
    anchor.bytes[anchor.byteCount++] = letter;  // an equal letter always accepts
    for (unsigned char base : {'A', 'C', 'G', 'T'}) {
        if (base != letter &&
            SiteLetterAccepts(static_cast<char>(letter), static_cast<char>(base))) {
            anchor.bytes[anchor.byteCount++] = base;
        }
    }
    return anchor;
}

// Tests the anchors at `Kernel::kWidth` starts at once and checks the whole
// site where they all match. Each kernel's entry point flattens it, so the
// vector code is compiled for that kernel's instruction set.
template <typename Kernel>
std::size_t ScanBlocks(const unsigned char* sequence, std::size_t lastStart,
                       const SiteLetters& letters, const std::vector<Anchor>& anchors,
                       std::vector<int64_t>& starts) {
    constexpr std::size_t width = Kernel::kWidth;
    const typename Kernel::Prepared prepared(anchors);
    const std::size_t length = letters.Length();
    std::size_t block = 0;
    // A block runs only if its last start is at most lastStart, so neither the anchor loads nor
    // the full check read past the sequence. With width 16 and lastStart 40, the blocks at 0 and
    // 16 run and 32 is returned. The sum on the left also holds for a short sequence, where
    // subtracting the width from lastStart would wrap.
    for (; block + width - 1 <= lastStart; block += width) {
        uint64_t hits = Kernel::Hits(sequence + block, prepared);
        // Bit i stands for the start block + i. Taking the lowest bit first and then clearing it
        // keeps the starts in ascending order: hits of binary 10100 give block + 2, then block +
        // 4.
        while (hits != 0) {
            const std::size_t start = block + static_cast<std::size_t>(__builtin_ctzll(hits));
            hits &= hits - 1;
            // The anchors cover only some of the site's letters, so a hit is still just a
            // candidate until each letter has been compared.
            std::size_t k = 0;
            while (k < length && letters.Accepts(k, sequence[start + k])) {
                ++k;
            }
            if (k == length) {
                starts.push_back(static_cast<int64_t>(start + 1));
            }
        }
    }
    // The first start not yet tested; FindAllAnchored goes on from here.
    return block;
}

// The portable kernel tests one start at a time.
struct PortableKernel {
    static constexpr std::size_t kWidth = 1;
    struct Prepared {
        explicit Prepared(const std::vector<Anchor>& anchors) : anchors(anchors) {}
        // Held by reference, so the list must outlive this object; in ScanBlocks both last for the
        // whole scan.
        const std::vector<Anchor>& anchors;
    };
    static uint64_t Hits(const unsigned char* at, const Prepared& prepared) {
        for (const Anchor& anchor : prepared.anchors) {
            const unsigned char byte = at[anchor.offset];
            // Only the first byteCount places are filled. Searching the zeros behind them would
            // let a zero byte in the sequence match.
            const auto* end = anchor.bytes.begin() + anchor.byteCount;
            if (std::find(anchor.bytes.begin(), end, byte) == end) {
                return 0;
            }
        }
        return 1;
    }
};

#ifdef TESSALY_X86
// The anchors laid out flat for the vector kernels, which repeat each
// accepted byte across a vector as they test it.
struct VectorAnchors {
    std::size_t count = 0;
    std::size_t offsets[kMostAnchors] = {};
    int byteCounts[kMostAnchors] = {};
    unsigned char bytes[kMostAnchors][5] = {};

    explicit VectorAnchors(const std::vector<Anchor>& anchors) : count(anchors.size()) {
        for (std::size_t a = 0; a < count; ++a) {
            offsets[a] = anchors[a].offset;
            byteCounts[a] = anchors[a].byteCount;
            for (int i = 0; i < anchors[a].byteCount; ++i) {
                bytes[a][i] = anchors[a].bytes[static_cast<std::size_t>(i)];
            }
        }
    }
};

struct Sse2Kernel {
    static constexpr std::size_t kWidth = 16;
    using Prepared = VectorAnchors;
    // Loading from the anchor's offset lines the vectors up by start: byte i of each load is the
    // letter that the start at + i would put under that anchor. A byte of hits stays set only if
    // every anchor accepts its letter.
    static uint64_t Hits(const unsigned char* at, const Prepared& anchors) {
        __m128i hits = _mm_set1_epi8(-1);
        for (std::size_t a = 0; a < anchors.count; ++a) {
            const __m128i letters =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + anchors.offsets[a]));
            __m128i accepted =
                _mm_cmpeq_epi8(letters, _mm_set1_epi8(static_cast<char>(anchors.bytes[a][0])));
            // Starts at 1 because the comparison above has already used the first byte, which
            // AnchorAt always fills.
            for (int i = 1; i < anchors.byteCounts[a]; ++i) {
                const __m128i byte = _mm_set1_epi8(static_cast<char>(anchors.bytes[a][i]));
                accepted = _mm_or_si128(accepted, _mm_cmpeq_epi8(letters, byte));
            }
            hits = _mm_and_si128(hits, accepted);
        }
        return static_cast<uint32_t>(_mm_movemask_epi8(hits));
    }
};

struct Avx2Kernel {
    static constexpr std::size_t kWidth = 32;
    using Prepared = VectorAnchors;
    __attribute__((target("avx2"))) static uint64_t Hits(const unsigned char* at,
                                                         const Prepared& anchors) {
        __m256i hits = _mm256_set1_epi8(-1);
        for (std::size_t a = 0; a < anchors.count; ++a) {
            const __m256i letters =
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + anchors.offsets[a]));
            __m256i accepted = _mm256_cmpeq_epi8(
                letters, _mm256_set1_epi8(static_cast<char>(anchors.bytes[a][0])));
            for (int i = 1; i < anchors.byteCounts[a]; ++i) {
                const __m256i byte = _mm256_set1_epi8(static_cast<char>(anchors.bytes[a][i]));
                accepted = _mm256_or_si256(accepted, _mm256_cmpeq_epi8(letters, byte));
            }
            hits = _mm256_and_si256(hits, accepted);
        }
        // The mask comes back as a signed int. Without the cast to 32 unsigned bits, a hit at
        // start 31 would be sign-extended and set the upper 32 bits too, giving starts outside the
        // block.
        return static_cast<uint32_t>(_mm256_movemask_epi8(hits));
    }
};

// Must be reached only on a processor with AVX2. Flattening draws ScanBlocks and Hits into this
// function, whose target allows the instructions, while the rest of the file is built without
// them.
__attribute__((target("avx2"), flatten)) std::size_t ScanWithAvx2(
    const unsigned char* sequence, std::size_t lastStart, const SiteLetters& letters,
    const std::vector<Anchor>& anchors, std::vector<int64_t>& starts) {
    return ScanBlocks<Avx2Kernel>(sequence, lastStart, letters, anchors, starts);
}

__attribute__((flatten)) std::size_t ScanWithSse2(const unsigned char* sequence,
                                                  std::size_t lastStart, const SiteLetters& letters,
                                                  const std::vector<Anchor>& anchors,
                                                  std::vector<int64_t>& starts) {
    return ScanBlocks<Sse2Kernel>(sequence, lastStart, letters, anchors, starts);
}
#endif

std::size_t ScanWith(SearchKernel kernel, const unsigned char* sequence, std::size_t lastStart,
                     const SiteLetters& letters, const std::vector<Anchor>& anchors,
                     std::vector<int64_t>& starts) {
    switch (kernel) {
#ifdef TESSALY_X86
        case SearchKernel::Avx2:
            return ScanWithAvx2(sequence, lastStart, letters, anchors, starts);
        case SearchKernel::Sse2:
            return ScanWithSse2(sequence, lastStart, letters, anchors, starts);
#endif
        // Takes Portable, and ShiftAnd as well if it is passed: the matcher itself is not run from
        // here.
        default:
            return ScanBlocks<PortableKernel>(sequence, lastStart, letters, anchors, starts);
    }
}

}  // namespace

// For GANTC the letters accept 1, 1, 4, 1 and 1 bases, so the offsets are tried in the order 0, 1,
// 3, 4, 2 and the N ends the loop, leaving four anchors. The stable sort keeps equal letters in
// site order. An empty site gives nothing.
std::optional<std::vector<Anchor>> ChooseAnchors(std::string_view site) {
    std::vector<std::size_t> offsets(site.size());
    for (std::size_t k = 0; k < site.size(); ++k) {
        offsets[k] = k;
    }
    // Fewest bases accepted first; a letter that accepts no base at all can
    // only match itself and rules out almost every start.
    std::stable_sort(offsets.begin(), offsets.end(), [&](std::size_t a, std::size_t b) {
        return BasesAccepted(static_cast<unsigned char>(site[a])) <
               BasesAccepted(static_cast<unsigned char>(site[b]));
    });
    std::vector<Anchor> anchors;
    for (std::size_t k : offsets) {
        // Stopping at the first letter that accepts more than two bases is enough, since the
        // sorted letters after it accept at least as many.
        if (anchors.size() == kMostAnchors ||
            BasesAccepted(static_cast<unsigned char>(site[k])) > 2) {
            break;
        }
        anchors.push_back(AnchorAt(site, k));
    }
    if (anchors.empty()) {
        return std::nullopt;
    }
    return anchors;
}

namespace {

SearchKernel KernelFor(VectorLevel level) {
    switch (level) {
        case VectorLevel::Avx2:
            return SearchKernel::Avx2;
        case VectorLevel::Sse2:
            return SearchKernel::Sse2;
        default:
            return SearchKernel::Portable;
    }
}

}  // namespace

// ShiftAnd needs no vector instructions and so is always listed; the others follow the order of
// AvailableVectorLevels.
std::vector<SearchKernel> AvailableKernels() {
    std::vector<SearchKernel> kernels{SearchKernel::ShiftAnd};
    for (VectorLevel level : AvailableVectorLevels()) {
        kernels.push_back(KernelFor(level));
    }
    return kernels;
}

SearchKernel FastestKernel() {
    return KernelFor(BestVectorLevel());
}

// The site must not be longer than the sequence, or the unsigned n - length wraps. Starts are
// appended in ascending order, and what the vector already holds is kept.
void FindAllAnchored(SearchKernel kernel, const SiteLetters& letters,
                     const std::vector<Anchor>& anchors, std::string_view sequence,
                     std::vector<int64_t>& starts) {
    const std::size_t n = sequence.size();
    const std::size_t length = letters.Length();
    const auto* bytes = reinterpret_cast<const unsigned char*>(sequence.data());
    // Starts up to N - L keep every letter before the end.
    const std::size_t lastStart = n - length;
    std::size_t start = ScanWith(kernel, bytes, lastStart, letters, anchors, starts);
    // Covers both the starts left over from the last whole block and those whose letters cross the
    // origin. With 100 bases and a site of 6, lastStart is 94: the SSE2 scan ends at 80, the AVX2
    // scan at 64 and the portable one at 95, and this loop tests from there to 99.
    for (; start < n; ++start) {
        if (letters.MatchesAt(sequence, start)) {
            starts.push_back(static_cast<int64_t>(start + 1));
        }
    }
}

}  // namespace tessaly
