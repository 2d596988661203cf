// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/site_words.h"

#include <bit>
#include <vector>

#include "analysis/iupac.h"

namespace tessaly {

uint32_t LetterBases(std::string_view site, int64_t k) {
    if (k < 0 || k >= static_cast<int64_t>(site.size())) {
        return 0xF;
    }
    return kIupacBases[static_cast<unsigned char>(site[static_cast<std::size_t>(k)])];
}

double ShareOfStarts(std::string_view site) {
    double share = 1;
    for (int64_t k = 0; k < static_cast<int64_t>(site.size()); ++k) {
        share *= std::popcount(LetterBases(site, k)) / 4.0;
    }
    return share;
}

WordPlace MostSelectivePlace(std::string_view site, const WordShape& shape) {
    // How many bases each set of them holds.
    static constexpr uint8_t kBasesIn[16] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
    // Each letter's count of bases, from a word's span before the site to
    // a span beyond it, looked up once rather than at every place.
    const auto length = static_cast<int32_t>(site.size());
    const int32_t span = shape.Span();
    // Where letter k (from -span on) is counted.
    const auto slot = [&](int64_t k) { return static_cast<std::size_t>(k + span); };
    std::vector<uint8_t> counts(slot(int64_t{length} + span), 4);
    for (int32_t k = 0; k < length; ++k) {
        counts[slot(k)] = kBasesIn[LetterBases(site, k)];
    }
    const auto wordsAt = [&](int32_t offset) {
        uint64_t words = 1;
        for (std::size_t k = 0; k < shape.letters; ++k) {
            words *= counts[slot(int64_t{offset} + shape.offsets[k])];
        }
        return words;
    };
    // Every place where the word holds at least one of the site's letters,
    // those nearest its first letter first, after it before before it.
    WordPlace best{0, wordsAt(0)};
    const auto consider = [&](int32_t offset) {
        const uint64_t words = wordsAt(offset);
        if (words < best.words) {
            best = {offset, words};
        }
    };
    for (int32_t offset = 1; offset < length; ++offset) {
        consider(offset);
    }
    for (int32_t offset = -1; offset > -span; --offset) {
        consider(offset);
    }
    return best;
}

}  // namespace tessaly
