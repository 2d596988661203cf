// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "domain/error.h"

namespace tessaly {

// The loaded DNA: only the letters A, C, G and T, position 1 at index 0,
// circular (position N is followed by position 1).
using Sequence = std::string;

// The number of positions. Positions are signed 32-bit, so a longer sequence
// cannot be mapped; the loader refuses such files, so this only guards
// sequences made some other way.
inline int32_t SequenceLength(const Sequence& sequence) {
    if (sequence.size() > static_cast<std::size_t>(INT32_MAX)) {
        throw Error("The sequence is too long to map");
    }
    return static_cast<int32_t>(sequence.size());
}

}  // namespace tessaly
