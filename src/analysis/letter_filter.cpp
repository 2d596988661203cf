// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/letter_filter.h"

#include <array>
#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#define TESSALY_X86 1
#endif

namespace tessaly {

namespace {

// For every byte: the letter it becomes, or 0 when it is dropped.
constexpr std::array<char, 256> MakeLetterTable() {
    std::array<char, 256> table{};
    for (char letter : {'A', 'C', 'G', 'T'}) {
        table[static_cast<unsigned char>(letter)] = letter;
        table[static_cast<unsigned char>(letter - 'A' + 'a')] = letter;
    }
    return table;
}

constexpr std::array<char, 256> kLetterTable = MakeLetterTable();

std::size_t KeepLettersOneByOne(const char* in, std::size_t n, char* out) {
    std::size_t written = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char letter = kLetterTable[static_cast<unsigned char>(in[i])];
        out[written] = letter;
        written += letter != 0;
    }
    return written;
}

#ifdef TESSALY_X86
// Each vector of input is tested for letters at once. A vector of letters
// only (the usual case in a sequence file) is stored whole; otherwise each
// run of letters between the dropped bytes is stored as a whole vector and
// the write position moves on by the run's length, so the next store
// overwrites what lay beyond it.
template <typename Kernel>
std::size_t KeepLettersByVectors(const char* in, std::size_t n, char* out) {
    constexpr std::size_t width = Kernel::kWidth;
    std::size_t written = 0;
    std::size_t i = 0;
    for (; i + width <= n; i += width) {
        uint64_t dropped = Kernel::Dropped(in + i);
        if (dropped == 0) {
            Kernel::StoreUpperCase(in + i, out + written);
            written += width;
            continue;
        }
        std::size_t run = 0;
        while (dropped != 0) {
            const auto hole = static_cast<std::size_t>(__builtin_ctzll(dropped));
            dropped &= dropped - 1;
            if (hole > run) {
                Kernel::StoreUpperCase(in + i + run, out + written);
                written += hole - run;
            }
            run = hole + 1;
        }
        if (run < width) {
            Kernel::StoreUpperCase(in + i + run, out + written);
            written += width - run;
        }
    }
    return written + KeepLettersOneByOne(in + i, n - i, out + written);
}

struct Sse2Letters {
    static constexpr std::size_t kWidth = 16;
    static __m128i UpperCase(const char* at) {
        return _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at)),
                             _mm_set1_epi8(static_cast<char>(0xDF)));
    }
    static uint64_t Dropped(const char* at) {
        const __m128i upper = UpperCase(at);
        const __m128i letters =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(upper, _mm_set1_epi8('A')),
                                      _mm_cmpeq_epi8(upper, _mm_set1_epi8('C'))),
                         _mm_or_si128(_mm_cmpeq_epi8(upper, _mm_set1_epi8('G')),
                                      _mm_cmpeq_epi8(upper, _mm_set1_epi8('T'))));
        return ~static_cast<uint64_t>(_mm_movemask_epi8(letters)) & 0xFFFFu;
    }
    static void StoreUpperCase(const char* from, char* to) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), UpperCase(from));
    }
};

struct Avx2Letters {
    static constexpr std::size_t kWidth = 32;
    __attribute__((target("avx2"))) static __m256i UpperCase(const char* at) {
        return _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)),
                                _mm256_set1_epi8(static_cast<char>(0xDF)));
    }
    __attribute__((target("avx2"))) static uint64_t Dropped(const char* at) {
        const __m256i upper = UpperCase(at);
        const __m256i letters =
            _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(upper, _mm256_set1_epi8('A')),
                                            _mm256_cmpeq_epi8(upper, _mm256_set1_epi8('C'))),
                            _mm256_or_si256(_mm256_cmpeq_epi8(upper, _mm256_set1_epi8('G')),
                                            _mm256_cmpeq_epi8(upper, _mm256_set1_epi8('T'))));
        return ~static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(letters))) &
               0xFFFFFFFFu;
    }
    __attribute__((target("avx2"))) static void StoreUpperCase(const char* from, char* to) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), UpperCase(from));
    }
};

__attribute__((target("avx2"), flatten)) std::size_t KeepLettersAvx2(const char* in, std::size_t n,
                                                                     char* out) {
    return KeepLettersByVectors<Avx2Letters>(in, n, out);
}

__attribute__((flatten)) std::size_t KeepLettersSse2(const char* in, std::size_t n, char* out) {
    return KeepLettersByVectors<Sse2Letters>(in, n, out);
}
#endif

}  // namespace

std::size_t KeepLetters(VectorLevel level, const char* in, std::size_t n, char* out) {
    switch (level) {
#ifdef TESSALY_X86
        case VectorLevel::Avx2:
            return KeepLettersAvx2(in, n, out);
        case VectorLevel::Sse2:
            return KeepLettersSse2(in, n, out);
#endif
        default:
            return KeepLettersOneByOne(in, n, out);
    }
}

}  // namespace tessaly
