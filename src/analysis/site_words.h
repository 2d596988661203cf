// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tessaly {

// Bases read at fixed offsets from a position, two bits a base (A 0, C 1,
// G 2, T 3), the first offset highest: the word a site is filed under. Two
// shapes serve the catalogue: seven bases in a row for sites like GAATTC
// (few enough words that their table stays in the nearest caches), and
// four, a gap of five, four for sites like GCCNNNNNGGC, whose letters in a
// row mostly accept anything.
struct WordShape {
    std::array<int32_t, 8> offsets;
    std::size_t letters;

    constexpr std::size_t WordCount() const { return std::size_t{1} << (2 * letters); }
    constexpr int32_t Span() const { return offsets[letters - 1] + 1; }
};

inline constexpr WordShape kBasesInARow{{0, 1, 2, 3, 4, 5, 6, 0}, 7};
inline constexpr WordShape kBasesAcrossAGap{{0, 1, 2, 3, 9, 10, 11, 12}, 8};

// Where a site's word is read: `offset` is where the word's position lies
// from the site's first letter (negative when the word begins before it).
struct WordPlace {
    int32_t offset;
    uint64_t words;  // how many words the site's letters there accept
};

// The place of the shape's word that accepts the fewest words, letters
// beyond the site accepting any base; the first such.
WordPlace MostSelectivePlace(std::string_view site, const WordShape& shape);

// Calls visit(word) for every word the site accepts at the place.
template <typename Visit>
void ForEachWord(std::string_view site, const WordShape& shape, int32_t offset, Visit visit);

// The bases (A 1, C 2, G 4, T 8) the site's letter k accepts: any, outside
// the site.
uint32_t LetterBases(std::string_view site, int64_t k);

// The share of a random sequence's starts at which the site matches.
double ShareOfStarts(std::string_view site);

template <typename Visit>
void ForEachWord(std::string_view site, const WordShape& shape, int32_t offset, Visit visit) {
    // Depth first over the eight letters, a base at a time.
    std::array<uint32_t, 8> bases{};
    for (std::size_t k = 0; k < shape.letters; ++k) {
        bases[k] = LetterBases(site, int64_t{offset} + shape.offsets[k]);
    }
    const auto extend = [&](const auto& self, std::size_t k, uint32_t word) -> void {
        if (k == shape.letters) {
            visit(word);
            return;
        }
        for (uint32_t base = 0; base < 4; ++base) {
            if ((bases[k] >> base) & 1) {
                self(self, k + 1, (word << 2) | base);
            }
        }
    };
    extend(extend, 0, 0);
}

}  // namespace tessaly
