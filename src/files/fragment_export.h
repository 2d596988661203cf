// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "domain/sequence.h"

namespace tessaly {

// The number of letters asked for between two typed coordinates, in 64 bits
// so that no pair of 32-bit coordinates overflows.
inline int64_t FragmentCount(int32_t first, int32_t second) {
    return int64_t{second} - int64_t{first} + 1;
}

// The stretch of the sequence from `first` (moved up to 1 when below it),
// `count` letters long or up to the end; empty when nothing is left.
std::string_view FragmentStretch(const Sequence& sequence, int32_t first, int64_t count);

// Writes the stretch as one line ending with CR LF.
void ExportFragment(std::ostream& out, const Sequence& sequence, int32_t first, int64_t count);
void ExportFragment(const Sequence& sequence, int32_t first, int64_t count,
                    const std::string& path);

}  // namespace tessaly
