// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/memory_budget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/region_builder.h"

namespace tessaly {
namespace {

// Checks the memory budget first on made-up system texts, then on the running machine. The first
// test hands over a meminfo text, a status text and two limits in bytes, so each expected budget
// is plain arithmetic. The second calls the form without arguments, which finds its own figures.
// kNone is passed where a limit is not set.
constexpr uint64_t kNone = UINT64_MAX;
constexpr uint64_t kMB = uint64_t{1} << 20;

TEST(MapMemoryBudgetTest, HalfOfWhatIsAvailableOrTheRoomALimitLeaves) {
    const std::string meminfo =
        "MemTotal:       24000000 kB\nMemFree:         1000000 kB\n"
        "MemAvailable:    8388608 kB\nBuffers:           12345 kB\n";
    const std::string status =
        "Name:\ttessaly-cli\nVmPeak:\t  300000 kB\nVmSize:\t  204800 kB\n"
        "VmData:\t  102400 kB\n";
    struct Case {
        const char* name;
        std::string meminfo;
        std::string status;
        uint64_t addressSpace;
        uint64_t data;
        uint64_t budget;
    };
    // The texts count in kB, the limits and budgets in bytes. 8388608 kB is 8192 MB, and half of
    // that is 4096. VmSize is 200 MB, so a limit of 1024 leaves 824; VmData is 100 MB, so 612
    // leaves 512. A limit of 100 with 200 in use must give 0, not an unsigned difference that
    // wraps round.
    const std::vector<Case> cases = {
        {"no limits: half of MemAvailable", meminfo, status, kNone, kNone, 4096 * kMB},
        {"an address-space limit leaves less", meminfo, status, 1024 * kMB, kNone, 824 * kMB},
        {"a data limit leaves less", meminfo, status, kNone, 612 * kMB, 512 * kMB},
        {"a limit wider than half", meminfo, status, 100000 * kMB, kNone, 4096 * kMB},
        {"a limit already used up", meminfo, status, 100 * kMB, kNone, 0},
        {"no MemAvailable line", "MemTotal: 1000 kB\n", status, kNone, kNone, kNoMemoryLimit},
        {"a value that is no number", "MemAvailable: lots kB\n", status, kNone, kNone,
         kNoMemoryLimit},
        {"nothing readable but a limit", "", "", 256 * kMB, kNone, 256 * kMB},
        {"a name that only starts alike", "MemAvailableX: 10 kB\nMemAvailable: 2048 kB\n", status,
         kNone, kNone, kMB},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapMemoryBudget(c.meminfo, c.status, c.addressSpace, c.data), c.budget) << c.name;
    }
}

TEST(MapMemoryBudgetTest, ThisMachineGivesABudgetBelowItsMemory) {
    const uint64_t budget = MapMemoryBudget();
    // The figures differ from machine to machine, so bounds are all that can be checked here.
    EXPECT_GT(budget, 0u);
    EXPECT_LT(budget, kNoMemoryLimit);
}

}  // namespace
}  // namespace tessaly
