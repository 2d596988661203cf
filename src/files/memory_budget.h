// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

namespace tessaly {

// What a map build may take: half of the memory the system has available
// now (MemAvailable), or less where the process's address-space or data
// limit leaves less room. kNoMemoryLimit when the system tells nothing.
uint64_t MapMemoryBudget();

// The same from the texts of /proc/meminfo and /proc/self/status and the
// two limits (UINT64_MAX for none), so that tests can give any machine.
uint64_t MapMemoryBudget(std::string_view meminfo, std::string_view status,
                         uint64_t addressSpaceLimit, uint64_t dataLimit);

}  // namespace tessaly
