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

// Asked for once per search and once per chunk a loader reads, so it makes
// no list: the processor check itself is a read of what start-up filled in.
VectorLevel BestVectorLevel() {
#if defined(__x86_64__)
    return __builtin_cpu_supports("avx2") ? VectorLevel::Avx2 : VectorLevel::Sse2;
#else
    return VectorLevel::Portable;
#endif
}

}  // namespace tessaly
