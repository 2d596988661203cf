// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tessaly {

// Hands memory freed in many sizes, from several threads, back to the
// system. glibc keeps such memory for the process, and a large result built
// next would otherwise come on top of it.
void GiveBackFreedMemory();

}  // namespace tessaly
