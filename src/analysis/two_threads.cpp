// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/two_threads.h"

#include <future>
#include <system_error>
#include <thread>

namespace tessaly {

bool OnThreads(unsigned threads, std::atomic<bool>& stop,
               const std::function<void(unsigned)>& work) {
    std::future<void> other;
    if (threads >= 2) {
        try {
            other = std::async(std::launch::async, [&] {
                try {
                    work(1);
                } catch (...) {
                    stop.store(true);
                    throw;
                }
            });
        } catch (const std::system_error&) {
            // No thread to be had: this one does the work alone.
        }
    }
    try {
        work(0);
    } catch (...) {
        stop.store(true);
        if (other.valid()) {
            other.wait();
        }
        throw;
    }
    if (other.valid()) {
        other.get();
        return true;
    }
    return false;
}

unsigned ThreadsToUse() {
    return std::thread::hardware_concurrency() >= 2 ? 2u : 1u;
}

}  // namespace tessaly
