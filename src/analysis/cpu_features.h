// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

namespace tessaly {

// The vector instructions a kernel may use: none (plain C++), SSE2 (always
// there on x86-64) or AVX2 (checked when the program runs).
enum class VectorLevel { Portable, Sse2, Avx2 };

// The levels this processor can run, plainest first.
std::vector<VectorLevel> AvailableVectorLevels();
VectorLevel BestVectorLevel();

}  // namespace tessaly
