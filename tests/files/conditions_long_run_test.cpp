// SPDX-License-Identifier: GPL-3.0-or-later
// Opening and saving the same conditions file over and over: nothing may
// drift from one round to the next, and nothing may pile up (descriptors,
// temporary files). Leaks of memory show in the sanitizer build.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "files/conditions_file.h"
#include "support/fault_kit.h"
#include "support/temp_folder.h"

namespace tessaly {
namespace {

using testing::ReadBytes;
using testing::TempFolder;

// Any byte but the tab (the field separator), CR (the line end) and byte 26
// (the end of a file): those cannot be kept in a field by the file format.
std::string RandomText(std::mt19937& random) {
    std::string text(random() % 12, ' ');
    for (char& c : text) {
        do {
            c = static_cast<char>(random() % 256);
        } while (c == '\t' || c == '\r' || c == 26);
    }
    return text;
}

ConditionsList RandomList(std::mt19937& random) {
    ConditionsList list;
    list.entries.resize(random() % 20);
    for (EnzymeEntry& entry : list.entries) {
        entry = {RandomText(random), RandomText(random), RandomText(random), RandomText(random),
                 random() % 2 == 0};
    }
    list.sortColumn = static_cast<int>(random() % 4);
    return list;
}

// Every save syncs its file to the disk; in memory, where a sync costs
// nothing, the ten thousand rounds take seconds rather than a minute.
std::filesystem::path FastestFolder() {
    std::error_code error;
    return std::filesystem::is_directory("/dev/shm", error)
               ? std::filesystem::path("/dev/shm")
               : std::filesystem::temp_directory_path();
}

TEST(ConditionsLongRunTest, TenThousandSavesAndOpensGiveBackTheSameLists) {
    TempFolder folder(FastestFolder());
    const std::string path = folder.File("run.RFL");
    std::mt19937 random(4242);
    const int descriptorsAtStart = testing::OpenDescriptorCount();
    for (int round = 0; round < 10000; ++round) {
        const ConditionsList saved = RandomList(random);
        WriteConditionsFile(path, saved);
        const std::string bytes = ReadBytes(path);

        ConditionsList opened = RandomList(random);
        const int sortColumn = opened.sortColumn;
        ReadConditionsFile(path, opened);
        ASSERT_EQ(opened.entries, saved.entries) << "round " << round;
        ASSERT_EQ(opened.sortColumn, sortColumn) << "opening changed the sort column";

        WriteConditionsFile(path, opened);
        ASSERT_EQ(ReadBytes(path), bytes)
            << "saving what was opened changed the file, round " << round;
        ASSERT_EQ(folder.EntryCount(), 1u) << "a temporary file was left, round " << round;
        ASSERT_EQ(testing::OpenDescriptorCount(), descriptorsAtStart) << "round " << round;
    }
}

}  // namespace
}  // namespace tessaly
