// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/locate_memory.h"

#include "domain/error.h"

namespace tessaly {

void LocateMemory::Take(uint64_t bytes) {
    Check(bytes);
    held_ += bytes;
}

void LocateMemory::Check(uint64_t bytes) const {
    if (bytes > budget_ || held_ > budget_ - bytes) {
        throw Error("Out of memory");
    }
}

}  // namespace tessaly
