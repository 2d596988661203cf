// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/base_set_text.h"

#include <algorithm>
#include <cstring>

#include "analysis/iupac.h"

#if defined(__x86_64__)
#include <emmintrin.h>
#define TESSALY_X86 1
#endif

namespace tessaly {

namespace {

// Sets for the bytes from..from + count, sixteen at a time where it can;
// returns whether every byte was one of the four bases.
bool WriteSets(const char* letters, std::size_t count, uint8_t* sets) {
    std::size_t i = 0;
    bool onlyBases = true;
#ifdef TESSALY_X86
    __m128i unknown = _mm_setzero_si128();
    const __m128i bases[4] = {_mm_set1_epi8('A'), _mm_set1_epi8('C'), _mm_set1_epi8('G'),
                              _mm_set1_epi8('T')};
    for (; i + 16 <= count; i += 16) {
        const __m128i read = _mm_loadu_si128(reinterpret_cast<const __m128i*>(letters + i));
        __m128i set = _mm_setzero_si128();
        for (int base = 0; base < 4; ++base) {
            const __m128i bit = _mm_set1_epi8(static_cast<char>(1 << base));
            set = _mm_or_si128(set, _mm_and_si128(_mm_cmpeq_epi8(read, bases[base]), bit));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(sets + i), set);
        unknown = _mm_or_si128(unknown, _mm_cmpeq_epi8(set, _mm_setzero_si128()));
    }
    onlyBases = _mm_movemask_epi8(unknown) == 0;
#endif
    for (; i < count; ++i) {
        const auto letter = static_cast<unsigned char>(letters[i]);
        const bool base = letter == 'A' || letter == 'C' || letter == 'G' || letter == 'T';
        sets[i] = base ? kIupacBases[letter] : 0;
        onlyBases = onlyBases && base;
    }
    return onlyBases;
}

}  // namespace

BaseSetText::BaseSetText(const Sequence& sequence, std::size_t before, std::size_t after)
    : before_(static_cast<std::ptrdiff_t>(before)),
      sets_(new uint8_t[before + sequence.size() + after]) {
    const std::size_t n = sequence.size();
    uint8_t* sets = sets_.get();
    std::memset(sets, 0, before);
    onlyBases_ = WriteSets(sequence.data(), n, sets + before);
    // Round the circle as often as a short sequence needs.
    for (std::size_t done = 0; done < after;) {
        const std::size_t run = std::min(after - done, n);
        WriteSets(sequence.data(), run, sets + before + n + done);
        done += run;
    }
}

}  // namespace tessaly
