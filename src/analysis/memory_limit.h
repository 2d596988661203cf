// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace tessaly {

// The bytes a build's region lists, or a search's tables, may take at once,
// for work that may use all there is (tests, benchmarks).
inline constexpr uint64_t kNoMemoryLimit = UINT64_MAX;

}  // namespace tessaly
