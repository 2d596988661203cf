// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/cpu_features.h"

namespace tessaly {

std::vector<VectorLevel> AvailableVectorLevels() {
    std::vector<VectorLevel> levels{VectorLevel::Portable};
#if defined(__x86_64__)
    levels.push_back(VectorLevel::Sse2);
    if (__builtin_cpu_supports("avx2")) {
        levels.push_back(VectorLevel::Avx2);
    }
#endif
    return levels;
}

VectorLevel BestVectorLevel() {
    return AvailableVectorLevels().back();
}

}  // namespace tessaly
