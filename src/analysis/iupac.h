// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace tessaly {

// The IUPAC nucleotide codes as sets over the bases A, C, G, T (bits 0-3).
// Only upper-case code letters stand for anything; every other byte is the
// empty set.
inline constexpr std::array<uint8_t, 256> MakeIupacTable() {
    constexpr uint8_t A = 1, C = 2, G = 4, T = 8;
    std::array<uint8_t, 256> table{};
    table['A'] = A;
    table['C'] = C;
    table['G'] = G;
    table['T'] = T;
    table['B'] = C | G | T;
    table['D'] = A | G | T;
    table['H'] = A | C | T;
    table['K'] = G | T;
    table['M'] = A | C;
    table['N'] = A | C | G | T;
    table['R'] = A | G;
    table['S'] = C | G;
    table['V'] = A | C | G;
    table['W'] = A | T;
    table['Y'] = C | T;
    return table;
}

inline constexpr std::array<uint8_t, 256> kIupacBases = MakeIupacTable();

// Whether a site letter accepts a sequence letter: an equal letter always
// does; otherwise the site letter's code must contain the base.
inline bool SiteLetterAccepts(char siteLetter, char sequenceLetter) {
    const auto site = static_cast<unsigned char>(siteLetter);
    const auto base = static_cast<unsigned char>(sequenceLetter);
    if (site == base) {
        return true;
    }
    const uint8_t baseBit = kIupacBases[base];
    const bool isBase = base == 'A' || base == 'C' || base == 'G' || base == 'T';
    return isBase && (kIupacBases[site] & baseBit) != 0;
}

}  // namespace tessaly
