// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <functional>

namespace tessaly {

// Runs work(0) here and work(1) on a thread of its own where `threads` is 2
// and a thread is to be had; returns whether work(1) ran. An exception in
// either sets `stop` and reaches the caller once both are done.
bool OnThreads(unsigned threads, std::atomic<bool>& stop,
               const std::function<void(unsigned)>& work);

// Two where the machine has two cores or more, else one.
unsigned ThreadsToUse();

}  // namespace tessaly
