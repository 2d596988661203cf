// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/set_scan.h"

#include <algorithm>
#include <array>
#include <bit>

#include "analysis/iupac.h"
#include "analysis/site_words.h"
#include "analysis/start_writers.h"

#if defined(__x86_64__)
#include <emmintrin.h>
#define TESSALY_X86 1
#endif

namespace tessaly {

namespace {

// The starts from `at` on that the site's letters all accept, scalar.
void FindOneByOne(const BaseSetText& text, int64_t at, int64_t to,
                  const std::vector<uint8_t>& bases, std::vector<int64_t>& starts) {
    for (; at < to; ++at) {
        bool matches = true;
        for (std::size_t k = 0; k < bases.size() && matches; ++k) {
            matches = (*text.At(at + static_cast<int64_t>(k)) & bases[k]) != 0;
        }
        if (matches) {
            starts.push_back(at + 1);
        }
    }
}

}  // namespace

void FindInSets(const BaseSetText& text, int64_t from, int64_t to, std::string_view site,
                std::vector<int64_t>& starts) {
    std::vector<uint8_t> bases;
    for (char letter : site) {
        bases.push_back(kIupacBases[static_cast<unsigned char>(letter)]);
        if (bases.back() == 0) {
            return;  // a letter that accepts no base matches nowhere
        }
    }
    int64_t at = from;
#ifdef TESSALY_X86
    if (bases.size() <= kLongestSetScan) {
        // The letters that narrow anything: N accepts every base.
        struct Letter {
            int64_t offset;
            __m128i accepted;
        };
        std::array<Letter, kLongestSetScan> letters{};
        std::size_t narrowing = 0;
        for (std::size_t k = 0; k < bases.size(); ++k) {
            if (bases[k] != 0xF) {
                letters[narrowing++] = {static_cast<int64_t>(k),
                                        _mm_set1_epi8(static_cast<char>(bases[k]))};
            }
        }
        const __m128i zero = _mm_setzero_si128();
        // Sixty-four starts a step, so that the starts found are taken in one
        // run with a single test of when they are done, written straight
        // into room kept ahead in the list: as much as the site is expected
        // to need, then twice as much.
        std::size_t written = starts.size();
        starts.resize(written +
                      RoomForStarts(ShareOfStarts(site) * static_cast<double>(to - from)) + 64);
        for (; at + 64 <= to; at += 64) {
            __m128i fails[4] = {zero, zero, zero, zero};
            for (std::size_t l = 0; l < narrowing; ++l) {
                const uint8_t* read = text.At(at + letters[l].offset);
                for (int q = 0; q < 4; ++q) {
                    const __m128i sets = _mm_loadu_si128(
                        reinterpret_cast<const __m128i*>(read + std::ptrdiff_t{16} * q));
                    fails[q] = _mm_or_si128(
                        fails[q], _mm_cmpeq_epi8(_mm_and_si128(sets, letters[l].accepted), zero));
                }
            }
            uint64_t rejected = 0;
            for (int q = 0; q < 4; ++q) {
                rejected |=
                    static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(fails[q])))
                    << (16 * q);
            }
            if (starts.size() < written + 64) [[unlikely]] {
                starts.resize(2 * starts.size());
            }
            int64_t* out = starts.data() + written;
            for (uint64_t matched = ~rejected; matched != 0; matched &= matched - 1) {
                *out++ = at + std::countr_zero(matched) + 1;
            }
            written = static_cast<std::size_t>(out - starts.data());
        }
        starts.resize(written);
    }
#endif
    FindOneByOne(text, at, to, bases, starts);
}

}  // namespace tessaly
