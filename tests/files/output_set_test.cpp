// SPDX-License-Identifier: GPL-3.0-or-later
// A set of outputs is put in place all together or not at all: whatever
// fails, and wherever it fails, every target is left byte for byte as it
// was and no temporary file stays.

#include "files/output_set.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "domain/error.h"
#include "support/fault_kit.h"
#include "support/temp_folder.h"

namespace tessaly {
namespace {

using testing::ReadBytes;
using testing::TempFolder;

OutputSet::Write Text(const std::string& text) {
    return [text](std::ostream& out) { out << text; };
}

ino_t InodeOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_ino;
}

// The targets of every kind a set places: a file replaced by rename, a file
// with a second link (written in place), a new file, and a new file whose
// name leaves no room for a temporary one beside it (made in place).
struct Targets {
    explicit Targets(const TempFolder& folder)
        : renamed(folder.Write("report.F", "the earlier report")),
          linked(folder.Write("map.bed", "the earlier regions, longer than the new")),
          otherName(folder.File("other-name.bed")),
          fresh(folder.File("map.png")),
          longName(folder.File(std::string(250, 'n') + ".F")) {
        std::filesystem::create_hard_link(linked, otherName);
    }
    void AddTo(OutputSet& set) const {
        set.Add(renamed, Text("the new report"));
        set.Add(linked, Text("new regions"));
        set.Add(fresh, Text("the new picture"));
        set.Add(longName, Text("the new long one"));
    }
    void ExpectAsTheyWere() const {
        EXPECT_EQ(ReadBytes(renamed), "the earlier report");
        EXPECT_EQ(ReadBytes(linked), "the earlier regions, longer than the new");
        EXPECT_EQ(ReadBytes(otherName), "the earlier regions, longer than the new");
        EXPECT_FALSE(std::filesystem::exists(fresh));
        EXPECT_FALSE(std::filesystem::exists(longName));
    }

    std::string renamed, linked, otherName, fresh, longName;
};

TEST(OutputSetTest, TouchesNoTargetBeforeCommitAndPlacesEveryOneThen) {
    TempFolder folder;
    const Targets targets(folder);
    const ino_t renamedInode = InodeOf(targets.renamed);
    const ino_t linkedInode = InodeOf(targets.linked);
    bool deviceWritten = false;
    {
        OutputSet set;
        targets.AddTo(set);
        set.Add("/dev/null", [&](std::ostream& out) {
            deviceWritten = true;
            out << "to a device";
        });
        EXPECT_EQ(ReadBytes(targets.renamed), "the earlier report");
        EXPECT_EQ(ReadBytes(targets.linked), "the earlier regions, longer than the new");
        EXPECT_FALSE(std::filesystem::exists(targets.fresh));
        EXPECT_EQ(ReadBytes(targets.longName), "") << "the long name is held by an empty file";
        EXPECT_FALSE(deviceWritten) << "a device is written only when the set is placed";

        set.Commit();
    }
    EXPECT_TRUE(deviceWritten);
    EXPECT_EQ(ReadBytes(targets.renamed), "the new report");
    EXPECT_NE(InodeOf(targets.renamed), renamedInode);
    // Written over in place and cut to the new text's length.
    EXPECT_EQ(ReadBytes(targets.linked), "new regions");
    EXPECT_EQ(ReadBytes(targets.otherName), "new regions");
    EXPECT_EQ(InodeOf(targets.linked), linkedInode);
    EXPECT_EQ(ReadBytes(targets.fresh), "the new picture");
    EXPECT_EQ(ReadBytes(targets.longName), "the new long one");
    EXPECT_EQ(folder.EntryCount(), 5u) << "a temporary file was left behind";
}

// Each case adds the four targets, then one output that fails, in a child
// (where a file-size limit may be set); the child reports the failure's
// message and whether a descriptor was left open.
TEST(OutputSetTest, AFailureAnywhereLeavesEveryTargetAsItWas) {
    struct Case {
        const char* what;
        // Makes the failing output's target in the folder and returns it.
        std::string (*prepare)(const TempFolder& folder);
        OutputSet::Write write;
        long long fileSizeLimit;  // 0: none
        std::string message;
    };
    const std::string big(1000, 'x');
    const Case cases[] = {
        {"a missing folder, met when the output is added",
         [](const TempFolder& f) { return f.File("no-such-folder/x.svg"); }, Text("svg"), 0,
         "Invalid filename"},
        {"a folder given as the file",
         [](const TempFolder& f) {
             std::filesystem::create_directory(f.File("a-folder"));
             return f.File("a-folder");
         },
         Text("svg"), 0, "File access denied"},
        {"a full device, met when the set is placed",
         [](const TempFolder&) { return std::string("/dev/full"); }, Text("svg"), 0, "Disk full"},
        {"a text that fails while it is made",
         [](const TempFolder& f) { return f.File("half.svg"); },
         [](std::ostream& out) {
             out << "half a picture";
             throw Error("The picture cannot be encoded as PNG");
         },
         0, "The picture cannot be encoded as PNG"},
        // Written straight into the file, this text would be cut short there.
        {"a file written in place over the file-size limit",
         [](const TempFolder& f) {
             const std::string path = f.Write("linked.svg", "the earlier drawing");
             std::filesystem::create_hard_link(path, f.File("linked-too.svg"));
             return path;
         },
         Text(big), 100, "I/O error 27"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const Targets targets(folder);
        const std::string failing = c.prepare(folder);
        const bool failingExisted = std::filesystem::exists(failing);
        const std::string failingBefore =
            std::filesystem::is_regular_file(failing) ? ReadBytes(failing) : "";
        const std::size_t entries = folder.EntryCount();
        const std::string outcome = testing::TextFromChild([&] {
            if (c.fileSizeLimit > 0 && !testing::LimitFileSize(c.fileSizeLimit)) {
                return std::string("the file-size limit could not be set");
            }
            const int descriptors = testing::OpenDescriptorCount();
            std::string message = "no error";
            try {
                OutputSet set;
                targets.AddTo(set);
                set.Add(failing, c.write);
                set.Commit();
            } catch (const Error& error) {
                message = error.Message();
            }
            return testing::OpenDescriptorCount() == descriptors ? message
                                                                 : message + ", descriptors left";
        });
        EXPECT_EQ(outcome, c.message);
        targets.ExpectAsTheyWere();
        EXPECT_EQ(std::filesystem::exists(failing), failingExisted);
        if (std::filesystem::is_regular_file(failing)) {
            EXPECT_EQ(ReadBytes(failing), failingBefore);
        }
        EXPECT_EQ(folder.EntryCount(), entries) << "a temporary file was left behind";
        EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    }
}

TEST(OutputSetTest, ASetDroppedBeforeCommitLeavesNothingBehind) {
    TempFolder folder;
    const Targets targets(folder);
    {
        OutputSet set;
        targets.AddTo(set);
    }
    targets.ExpectAsTheyWere();
    EXPECT_EQ(folder.EntryCount(), 3u);
}

}  // namespace
}  // namespace tessaly
