// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/atomic_file.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "domain/error.h"
#include "files/conditions_file.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace tessaly {
namespace {

using testing::ReadBytes;
using testing::TempFolder;

const ConditionsList kList{{{"EcoRI", "GAATTC", "100", "2000", true}}, 0};
const std::string kSaved =
    "Usage\tEnzyme\tSite\tMin. Size\tMax. Size\r\nYes\tEcoRI\tGAATTC\t100\t2000\r\n";

std::string SaveFailure(const std::string& path, const ConditionsList& list = kList) {
    try {
        WriteConditionsFile(path, list);
    } catch (const FileError& error) {
        return error.what();
    }
    return "no error";
}

TEST(AtomicFileWriterTest, AFailedSaveLeavesThePreviousFileAndNoTemporary) {
    TempFolder folder;
    const std::string path = folder.Write("c.RFL", "previous contents");
    const int status = testing::RunInChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{10, 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return SaveFailure(path) == "I/O error 27" ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(path), "previous contents");
    EXPECT_EQ(folder.EntryCount(), 1u);
}

TEST(AtomicFileWriterTest, ATargetThatCannotBeCreatedReportsWhy) {
    TempFolder folder;
    std::filesystem::create_directory(folder.File("sub"));
    EXPECT_EQ(SaveFailure(folder.File("no-folder/c.RFL")), "Invalid filename");
    EXPECT_EQ(SaveFailure(folder.File("sub")), "File access denied");
    EXPECT_EQ(SaveFailure("/dev/full"), "Disk full");
    EXPECT_EQ(folder.EntryCount(), 1u);
}

TEST(AtomicFileWriterTest, ASaveThroughALinkReplacesTheFileItNames) {
    TempFolder folder;
    const std::string target = folder.Write("real.RFL", "old");
    ::chmod(target.c_str(), 0640);
    const std::string link = folder.File("link.RFL");
    std::filesystem::create_symlink("real.RFL", link);
    WriteConditionsFile(link, kList);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(target), kSaved);
    struct stat info {};
    ::stat(target.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0640u);  // the replaced file keeps its rights
    EXPECT_EQ(folder.EntryCount(), 2u);
}

TEST(AtomicFileWriterTest, ANewFileGetsTheUsualRights) {
    TempFolder folder;
    const std::string path = folder.File("new.RFL");
    const mode_t mask = ::umask(022);
    WriteConditionsFile(path, kList);
    ::umask(mask);
    struct stat info {};
    ::stat(path.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(ReadBytes(path), kSaved);
}

TEST(AtomicFileWriterTest, AWriterDroppedBeforeCommitLeavesNothingBehind) {
    TempFolder folder;
    const std::string path = folder.Write("c.RFL", "previous");
    {
        AtomicFileWriter writer(path);
        writer.Stream() << "half a file";
    }
    EXPECT_EQ(ReadBytes(path), "previous");
    EXPECT_EQ(folder.EntryCount(), 1u);
}

}  // namespace
}  // namespace tessaly
