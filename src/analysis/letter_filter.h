// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

#include "analysis/cpu_features.h"

namespace tessaly {

// Room that KeepLetters may write past its last letter, and read past the
// end of its input, because the vector kernels move whole vectors.
inline constexpr std::size_t kLetterFilterSlack = 64;

// Copies the letters A, C, G and T of `in` (either case) to `out`, upper-
// cased, in order, dropping every other byte, and returns how many it kept.
// `in` must be readable, and `out` writable, kLetterFilterSlack bytes past n.
std::size_t KeepLetters(VectorLevel level, const char* in, std::size_t n, char* out);

}  // namespace tessaly
