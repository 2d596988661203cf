// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "domain/error.h"
#include "files/conditions_file.h"
#include "support/child_process.h"
#include "support/fault_kit.h"
#include "support/temp_folder.h"

namespace tessaly {
namespace {

using testing::ReadBytes;
using testing::TempFolder;

// One checked enzyme is enough here: the tests look at how the file is put in place, and kSaved
// holds the exact bytes this list must produce.
const ConditionsList kList{{{"EcoRI", "GAATTC", "100", "2000", true}}, 0};
const std::string kSaved =
    "Usage\tEnzyme\tSite\tMin. Size\tMax. Size\r\nYes\tEcoRI\tGAATTC\t100\t2000\r\n";

// Turns the outcome of a save into text, so that success and each kind of failure can be compared
// in one expectation and handed back from a child process. Only FileError is caught; an exception
// of another type goes on to the caller. The case table further down relies on the exact words "no
// error".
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
    // The size limit would hold for the whole test program, so it is set in a child and ends with
    // it. The verdict comes back as the exit status, 0 for the expected message, because an
    // expectation failing in the child would not be counted here.
    const int status = testing::RunInChild([&] {
        // The list takes 66 bytes, 39 for the heading line and 27 for the enzyme, so a limit of 10
        // makes the save fail partway through its data.
        testing::LimitFileSize(10);
        return SaveFailure(path) == "I/O error 27" ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(path), "previous contents");
    // The one entry is c.RFL; a temporary left beside it would make two.
    EXPECT_EQ(folder.EntryCount(), 1u);
}

TEST(AtomicFileWriterTest, ATargetThatCannotBeCreatedReportsWhy) {
    TempFolder folder;
    std::filesystem::create_directory(folder.File("sub"));
    // Three different failures: a parent folder that does not exist, a target that is itself a
    // folder, and a device that opens normally but refuses every write for lack of space.
    EXPECT_EQ(SaveFailure(folder.File("no-folder/c.RFL")), "Invalid filename");
    EXPECT_EQ(SaveFailure(folder.File("sub")), "File access denied");
    EXPECT_EQ(SaveFailure("/dev/full"), "Disk full");
    // The one entry is the folder "sub", so none of the failed saves left a file here.
    EXPECT_EQ(folder.EntryCount(), 1u);
}

TEST(AtomicFileWriterTest, ASaveThroughALinkReplacesTheFileItNames) {
    TempFolder folder;
    const std::string target = folder.Write("real.RFL", "old");
    ::chmod(target.c_str(), 0640);
    const std::string link = folder.File("link.RFL");
    // The link holds a relative name, which counts from the link's own folder and not from the
    // working directory of the test.
    std::filesystem::create_symlink("real.RFL", link);
    WriteConditionsFile(link, kList);
    // A rename onto the link's own path would put a regular file there and leave real.RFL with its
    // old contents.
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
    // The mask belongs to the whole process, so it is fixed for this save and then put back. With
    // 022 the usual 0666 of a new file becomes 0644, whatever mask the tests were started with.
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
        // The inner block ends the writer's life before the checks, so its destructor has already
        // cleaned up when the folder is read.
        AtomicFileWriter writer(path);
        writer.Stream() << "half a file";
    }
    EXPECT_EQ(ReadBytes(path), "previous");
    EXPECT_EQ(folder.EntryCount(), 1u);
}

// What stands at a path: enough to tell a file replaced by rename from one
// written in place, and whether its rights, owner or links changed.
struct FileFacts {
    // A rename brings in a file with another inode, while writing in place keeps the old one.
    ino_t inode = 0;
    unsigned mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    nlink_t links = 0;
};

FileFacts FactsOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    // The mask 07777 drops the file type and keeps the permission, set-id and sticky bits.
    return {info.st_ino, info.st_mode & 07777u, info.st_uid, info.st_gid, info.st_nlink};
}

// Counts the folder that directly holds the file, which for the "locked" and "sticky" cases is a
// subfolder of the temporary one. A temporary file would appear there.
std::size_t EntriesBeside(const std::string& path) {
    const auto folder = std::filesystem::path(path).parent_path();
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                  std::filesystem::directory_iterator()));
}

// The owner's number serves as the group's too. A failed chown is recorded without stopping the
// test, and the message names the path concerned.
void Own(const std::string& path, unsigned mode, uid_t owner) {
    ::chmod(path.c_str(), mode);
    if (::chown(path.c_str(), owner, owner) != 0) {
        ADD_FAILURE() << "cannot hand " << path << " over";
    }
}

// Each case runs its save in a child that has dropped root's rights to user
// nobody, over files root has prepared and handed out: a save as careful
// editors make it refuses what the saver may not write, replaces by rename
// only where that changes nothing but the contents, and otherwise writes in
// place, so the file keeps its rights, owner and other links.
TEST(AtomicFileWriterTest, ASaveChangesNothingButTheContents) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "handing files to another user needs root";
    }
    // The name has 252 characters. That fits the usual limit of 255 for one file name, but a
    // temporary name more than three characters longer does not.
    const std::string longName = std::string(250, 'n') + ".F";
    struct Case {
        const char* what;
        // Makes the folder's files and returns the path saved to.
        std::string (*prepare)(const TempFolder& folder, const std::string& longName);
        std::string message;  // "no error", or the failure
        bool renamed;         // replaced by a new file rather than written in place
    };
    // The lambdas capture nothing, since they must convert to plain function pointers; that is why
    // the long name reaches them as an argument.
    const Case cases[] = {
        {"the saver's own file, in the saver's folder: replaced by rename",
         [](const TempFolder& f, const std::string&) {
             const std::string path = f.Write("own.RFL", "previous");
             Own(path, 0640, testing::kUnprivilegedId);
             return path;
         },
         "no error", true},
        {"a write-protected file of the saver's: refused",
         [](const TempFolder& f, const std::string&) {
             const std::string path = f.Write("ro.RFL", "previous");
             // The folder is open to the saver, so a rename over this file would succeed. The
             // refusal has to come from the file's own rights.
             Own(path, 0444, testing::kUnprivilegedId);
             return path;
         },
         "File access denied", false},
        {"another user's file the saver may not write: refused",
         [](const TempFolder& f, const std::string&) {
             const std::string path = f.Write("theirs.RFL", "previous");
             Own(path, 0644, 0);
             return path;
         },
         "File access denied", false},
        {"a writable file in a folder the saver may not write: in place",
         [](const TempFolder& f, const std::string&) {
             std::filesystem::create_directory(f.File("locked"));
             const std::string path = f.Write("locked/w.RFL", "previous");
             Own(path, 0666, testing::kUnprivilegedId);
             // Mode 0555 lets nobody but root add an entry, so no temporary can be made, while the
             // file itself stays writable through 0666.
             Own(f.File("locked"), 0555, 0);
             return path;
         },
         "no error", false},
        {"another user's writable file in a sticky folder: in place, owner kept",
         [](const TempFolder& f, const std::string&) {
             std::filesystem::create_directory(f.File("sticky"));
             const std::string path = f.Write("sticky/shared.RFL", "previous");
             Own(path, 0666, 0);
             // In a sticky folder a user may create files but not rename over one owned by
             // somebody else, so the contents must go through the existing file.
             Own(f.File("sticky"), 01777, 0);
             return path;
         },
         "no error", false},
        {"a file with a second link: in place, both names see the save",
         [](const TempFolder& f, const std::string&) {
             const std::string path = f.Write("linked.RFL", "previous");
             Own(path, 0644, testing::kUnprivilegedId);
             // A rename would move only this name to the new file and leave the other name with
             // the previous contents.
             std::filesystem::create_hard_link(path, f.File("other-name.RFL"));
             return path;
         },
         "no error", false},
        {"a name too long for a temporary name beside it: in place",
         [](const TempFolder& f, const std::string& name) {
             const std::string path = f.Write(name, "previous");
             Own(path, 0644, testing::kUnprivilegedId);
             return path;
         },
         "no error", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        // Everybody may create and rename in the top folder, so the outcome depends on what each
        // case prepares.
        Own(folder.Path().string(), 0777, 0);
        const std::string path = c.prepare(folder, longName);
        const FileFacts before = FactsOf(path);
        const std::size_t entries = EntriesBeside(path);
        // Giving up root cannot be undone within a process, so the save runs in a child. If the
        // drop itself fails, its text comes back instead and matches no expected message.
        const std::string message = testing::TextFromChild([&] {
            const std::string dropped = testing::DropToUnprivilegedUser();
            return dropped.empty() ? SaveFailure(path) : dropped;
        });
        EXPECT_EQ(message, c.message);
        const FileFacts after = FactsOf(path);
        const bool saved = c.message == "no error";
        EXPECT_EQ(ReadBytes(path), saved ? kSaved : "previous");
        // The old file still exists while its replacement is written, so the two cannot share an
        // inode number and a rename always shows.
        EXPECT_EQ(after.inode != before.inode, c.renamed);
        EXPECT_EQ(after.mode, before.mode);
        EXPECT_EQ(after.owner, before.owner);
        EXPECT_EQ(after.group, before.group);
        EXPECT_EQ(after.links, before.links);
        if (before.links == 2) {
            EXPECT_EQ(ReadBytes(folder.File("other-name.RFL")), ReadBytes(path));
        }
        EXPECT_EQ(EntriesBeside(path), entries) << "a temporary file was left behind";
        // Let root's cleanup into every folder again.
        for (const char* sub : {"locked", "sticky"}) {
            if (std::filesystem::exists(folder.File(sub))) {
                ::chmod(folder.File(sub).c_str(), 0777);
            }
        }
    }
}

TEST(AtomicFileWriterTest, ANewFileWithALongNameIsWrittenInPlaceAndRemovedWhenTheSaveFails) {
    TempFolder folder;
    const std::string path = folder.File(std::string(250, 'n') + ".F");
    WriteConditionsFile(path, kList);
    EXPECT_EQ(ReadBytes(path), kSaved);
    // With the file gone, the next writer creates it itself. Dropping that writer must then remove
    // the half-written file, as there are no previous contents to keep.
    std::filesystem::remove(path);
    {
        AtomicFileWriter writer(path);
        writer.Stream() << "half a file";
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(folder.EntryCount(), 0u);
}

}  // namespace
}  // namespace tessaly
