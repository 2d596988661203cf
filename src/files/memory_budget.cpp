// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/memory_budget.h"

#include <sys/resource.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "analysis/region_builder.h"

namespace tessaly {

namespace {

// The value of a "Name:   1234 kB" line, in bytes.
std::optional<uint64_t> KilobytesField(std::string_view text, std::string_view name) {
    std::size_t at = 0;
    while (at < text.size()) {
        // A last line without a line feed makes find return npos, which is clamped to the text's
        // size; `at` then lands past the end and the loop stops.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // The colon must come right after the name, so a longer name that merely begins with
        // `name` is passed over.
        if (!line.starts_with(name) || line.substr(name.size()).find(':') != 0) {
            continue;
        }
        line.remove_prefix(name.size() + 1);
        // A value of blanks alone is cut down to nothing, and from_chars then reports an error.
        line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
        uint64_t kilobytes = 0;
        const auto [rest, error] =
            std::from_chars(line.data(), line.data() + line.size(), kilobytes);
        // The bound is checked before multiplying, as the product would wrap. from_chars stops at
        // the first character that is no digit, so the unit is left unread. A matching line that
        // fails ends the search.
        if (error != std::errc() || kilobytes > UINT64_MAX / 1024) {
            return std::nullopt;
        }
        return kilobytes * 1024;
    }
    return std::nullopt;
}

// The room a limit leaves beside what the process already uses.
uint64_t RoomUnder(uint64_t limit, std::optional<uint64_t> used) {
    if (limit == UINT64_MAX) {
        return kNoMemoryLimit;
    }
    // An unknown use counts as zero, which leaves the whole limit as room.
    const uint64_t taken = used.value_or(0);
    // A process already over its limit gets 0, not a wrapped difference.
    return limit > taken ? limit - taken : 0;
}

uint64_t SoftLimit(int resource) {
    rlimit limit{};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return UINT64_MAX;
    }
    return static_cast<uint64_t>(limit.rlim_cur);
}

std::string ReadWhole(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

uint64_t MapMemoryBudget(std::string_view meminfo, std::string_view status,
                         uint64_t addressSpaceLimit, uint64_t dataLimit) {
    const auto available = KilobytesField(meminfo, "MemAvailable");
    // With 8000000 kB available the budget starts at 4096000000 bytes. An address-space limit of
    // 5000000000 with a VmSize of 2000000 kB leaves 2952000000, and the smaller number wins.
    uint64_t budget = available ? *available / 2 : kNoMemoryLimit;
    budget = std::min(budget, RoomUnder(addressSpaceLimit, KilobytesField(status, "VmSize")));
    budget = std::min(budget, RoomUnder(dataLimit, KilobytesField(status, "VmData")));
    return budget;
}

uint64_t MapMemoryBudget() {
    return MapMemoryBudget(ReadWhole("/proc/meminfo"), ReadWhole("/proc/self/status"),
                           SoftLimit(RLIMIT_AS), SoftLimit(RLIMIT_DATA));
}

}  // namespace tessaly
