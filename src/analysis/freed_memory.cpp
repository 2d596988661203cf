// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/freed_memory.h"

// Any C library header says whether this is glibc.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tessaly {

void GiveBackFreedMemory() {
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

}  // namespace tessaly
