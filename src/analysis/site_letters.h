// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tessaly {

// Which sequence bytes each letter of a site accepts, as bit masks: bit k of
// word k / 64 for byte b says whether site letter k accepts b.
class SiteLetters {
  public:
    explicit SiteLetters(std::string_view site);

    std::size_t Length() const { return length_; }
    std::size_t Words() const { return words_; }
    const uint64_t* MaskOf(unsigned char byte) const { return &masks_[byte * words_]; }

    bool Accepts(std::size_t k, unsigned char byte) const {
        return ((MaskOf(byte)[k / 64] >> (k % 64)) & 1) != 0;
    }

    // Whether the site matches with its first letter at `start` (0-based),
    // reading on from the beginning past the end of the circle.
    bool MatchesAt(std::string_view sequence, std::size_t start) const;

  private:
    std::size_t length_;
    std::size_t words_;
    std::vector<uint64_t> masks_;
};

// Bit-parallel matching (shift-and): one pass over the sequence and the first
// L - 1 letters again, a table look-up, a shift and an and per letter and per
// 64 site letters, whatever the site holds. Appends 1-based starts.
void FindAllShiftAnd(const SiteLetters& letters, std::string_view sequence,
                     std::vector<int64_t>& starts);

}  // namespace tessaly
