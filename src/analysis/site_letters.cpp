// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/site_letters.h"

#include "analysis/iupac.h"

namespace tessaly {

namespace {

// Matches a site against a circular sequence with bit masks. The constructor turns the site into
// one row of bits per byte value, and FindAllShiftAnd runs those rows over the sequence, keeping
// its state in one word for sites of up to 64 letters and in several for longer ones. MatchesAt
// tests a single start with the same masks.
constexpr std::size_t kWordBits = 64;

// Wraps by one subtraction, so the index must stay below 2n; a site no longer than the sequence
// keeps it there.
unsigned char LetterAt(std::string_view sequence, std::size_t index) {
    const std::size_t n = sequence.size();
    return static_cast<unsigned char>(sequence[index < n ? index : index - n]);
}

void FindWithOneWord(const SiteLetters& letters, std::string_view sequence,
                     std::vector<int64_t>& starts) {
    const std::size_t n = sequence.size();
    const std::size_t length = letters.Length();
    const uint64_t last = uint64_t{1} << (length - 1);
    uint64_t state = 0;
    for (std::size_t j = 0; j + 1 < n + length; ++j) {
        // Bit k is set when site letters 0..k match the bases ending at j. The 1 brought in starts
        // a new attempt at each base, so overlapping occurrences are found: AA on AAA goes 01, 11,
        // 11.
        state = ((state << 1) | 1) & *letters.MaskOf(LetterAt(sequence, j));
        if ((state & last) != 0) {
            // The match ends at j and starts at j - L + 1, 0-based.
            starts.push_back(static_cast<int64_t>(j + 2 - length));
        }
    }
}

void FindWithManyWords(const SiteLetters& letters, std::string_view sequence,
                       std::vector<int64_t>& starts) {
    const std::size_t n = sequence.size();
    const std::size_t length = letters.Length();
    const std::size_t words = letters.Words();
    const uint64_t last = uint64_t{1} << ((length - 1) % kWordBits);
    std::vector<uint64_t> state(words, 0);
    for (std::size_t j = 0; j + 1 < n + length; ++j) {
        const uint64_t* mask = letters.MaskOf(LetterAt(sequence, j));
        uint64_t carry = 1;
        for (std::size_t w = 0; w < words; ++w) {
            // The top bit is saved before the shift drops it and becomes bit 0 of the next word,
            // so a match runs on from letter 63 to letter 64.
            const uint64_t next = state[w] >> (kWordBits - 1);
            state[w] = ((state[w] << 1) | carry) & mask[w];
            carry = next;
        }
        if ((state[words - 1] & last) != 0) {
            starts.push_back(static_cast<int64_t>(j + 2 - length));
        }
    }
}

}  // namespace

SiteLetters::SiteLetters(std::string_view site)
    : length_(site.size()), words_((site.size() + kWordBits - 1) / kWordBits) {
    masks_.assign(256 * words_, 0);
    // A letter accepts itself and, as a code, the bases it stands for: no
    // other byte, so those few are all there is to mark.
    static constexpr unsigned char kBases[] = {'A', 'C', 'G', 'T'};
    for (std::size_t k = 0; k < length_; ++k) {
        const uint64_t bit = uint64_t{1} << (k % kWordBits);
        const auto letter = static_cast<unsigned char>(site[k]);
        masks_[letter * words_ + k / kWordBits] |= bit;
        for (std::size_t b = 0; b < 4; ++b) {
            // Bit b must stand for kBases[b]: R has bits 0 and 2, so its place is marked in the
            // rows of A and G as well as its own.
            if ((kIupacBases[letter] >> b) & 1) {
                masks_[kBases[b] * words_ + k / kWordBits] |= bit;
            }
        }
    }
}

bool SiteLetters::MatchesAt(std::string_view sequence, std::size_t start) const {
    for (std::size_t k = 0; k < length_; ++k) {
        if (!Accepts(k, LetterAt(sequence, start + k))) {
            return false;
        }
    }
    return true;
}

// The site must have at least one letter, because a match is read from its last letter's bit.
void FindAllShiftAnd(const SiteLetters& letters, std::string_view sequence,
                     std::vector<int64_t>& starts) {
    if (letters.Words() == 1) {
        FindWithOneWord(letters, sequence, starts);
    } else {
        FindWithManyWords(letters, sequence, starts);
    }
}

}  // namespace tessaly
