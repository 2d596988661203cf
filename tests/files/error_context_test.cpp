// SPDX-License-Identifier: GPL-3.0-or-later
// The errors of the readers and writers carry the file they concern and,
// for a file system failure, what was being done and the system's error
// number; for content that cannot be taken, the place where reading stopped.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "domain/error.h"
#include "domain/parse_error.h"
#include "files/catalogue_import.h"
#include "files/conditions_file.h"
#include "files/enzyme_list_file.h"
#include "files/sequence_file.h"
#include "files/sequence_loader.h"
#include "support/child_process.h"
#include "support/fault_kit.h"
#include "support/temp_folder.h"

namespace tessaly {
namespace {

using testing::TempFolder;

// Runs the operation and hands back a copy of the failure, or nothing if it ended normally.
// Failure cannot be deduced from the argument, so callers name it. An exception of another type is
// not caught here and fails the test that called.
template <typename Failure>
std::optional<Failure> FailureOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const Failure& failure) {
        return failure;
    }
    return std::nullopt;
}

const ConditionsList kList{{{"EcoRI", "GAATTC", "100", "2000", true}}, 0};

TEST(FileErrorContextTest, NamesTheFileTheOperationAndTheCause) {
    TempFolder folder;
    std::filesystem::create_directory(folder.File("sub"));
    // The folder the link leads to is not created, so writing through the link must fail. The
    // error then shows whether the path it carries is the link or its target.
    const std::string link = folder.File("link.RFL");
    std::filesystem::create_symlink(folder.File("gone/c.RFL"), link);
    struct Case {
        std::string what;
        std::function<void()> run;
        std::string path;
        FileOperation operation;
        int systemError;
        std::string message;
    };
    ConditionsList list;
    NullProgressSink progress;
    Sequence sequence;
    // The operations capture the locals above by reference and run only in the loop below, so
    // those locals must outlive this table. ENOENT has two messages: File not found when only the
    // file is missing, Invalid filename when its folder is. The two system paths rely on Linux:
    // /proc/self/mem opens but cannot be read at its start, and /dev/full opens but refuses what
    // is written, so these failures come after opening.
    const std::vector<Case> cases = {
        {"open a missing file", [&] { ReadConditionsFile(folder.File("missing.RFL"), list); },
         folder.File("missing.RFL"), FileOperation::Read, ENOENT, "File not found"},
        {"open in a missing folder", [&] { ReadEnzymeList(folder.File("gone/e.TXT"), list); },
         folder.File("gone/e.TXT"), FileOperation::Read, ENOENT, "Invalid filename"},
        {"open a folder", [&] { ReadConditionsFile(folder.File("sub"), list); }, folder.File("sub"),
         FileOperation::Read, EISDIR, "File access denied"},
        {"read past what the system gives",
         [&] { LoadSequence("/proc/self/mem", sequence, progress); }, "/proc/self/mem",
         FileOperation::Read, EIO, "I/O error 5"},
        {"create in a missing folder",
         [&] { WriteConditionsFile(folder.File("gone/c.RFL"), kList); }, folder.File("gone/c.RFL"),
         FileOperation::Write, ENOENT, "Invalid filename"},
        {"replace a folder", [&] { WriteConditionsFile(folder.File("sub"), kList); },
         folder.File("sub"), FileOperation::Write, EISDIR, "File access denied"},
        {"write a full device", [&] { WriteConditionsFile("/dev/full", kList); }, "/dev/full",
         FileOperation::Write, ENOSPC, "Disk full"},
        // The link is what the user named, not the file it leads to.
        {"create through a link", [&] { WriteConditionsFile(link, kList); }, link,
         FileOperation::Write, ENOENT, "Invalid filename"},
    };
    for (const auto& c : cases) {
        const std::optional<FileError> error = FailureOf<FileError>(c.run);
        // This must stop the test, because the lines below read the error through the optional.
        ASSERT_TRUE(error.has_value()) << c.what;
        EXPECT_EQ(error->Path(), c.path) << c.what;
        EXPECT_EQ(error->Operation(), c.operation) << c.what;
        EXPECT_EQ(error->SystemError(), c.systemError) << c.what;
        EXPECT_EQ(error->Message(), c.message) << c.what;
    }
}

TEST(FileErrorContextTest, AWriteThatStopsPartWayNamesTheFileAndNotItsTemporary) {
    TempFolder folder;
    const std::string path = folder.Write("c.RFL", "previous contents");
    // The size limit holds for a whole process, so it is set in a child, where it cannot disturb
    // later tests. The child answers through its exit status, 0 only if the path, the operation
    // and the system error are all as expected; no error at all gives 1.
    const int status = testing::RunInChild([&] {
        // Saving kList takes 66 bytes, 39 for the header and 27 for the entry, so a limit of 10
        // stops the write within the header.
        testing::LimitFileSize(10);
        const auto error = FailureOf<FileError>([&] { WriteConditionsFile(path, kList); });
        return error && error->Path() == path && error->Operation() == FileOperation::Write &&
                       error->SystemError() == EFBIG
                   ? 0
                   : 1;
    });
    EXPECT_EQ(status, 0);
}

TEST(ParseErrorContextTest, TheReadersNameTheFileAndThePlace) {
    std::istringstream download("no catalogue here\n");
    // The catalogue comes from a stream, and the name is passed only to be carried by the error.
    const auto catalogue =
        FailureOf<ParseError>([&] { (void)ImportCatalogue(download, "DOWNLOAD.TXT"); });
    ASSERT_TRUE(catalogue.has_value());
    EXPECT_EQ(catalogue->Path(), "DOWNLOAD.TXT");
    // Lines are counted from 1, so 0 means that the error points to no single line.
    EXPECT_EQ(catalogue->Line(), 0u);

    // The first record holds only letters that can be mapped, so the error has to come from the
    // one asked for.
    const std::vector<RecordText> records = {{">a", "ACGT"}, {">b", "ACnT"}};
    Sequence sequence;
    SequenceFacts facts;
    // Records are chosen by an index from 0 but named from 1, so index 1 is reported as record 2.
    // Positions also count from 1: in ACnT the n is at 3.
    const auto letter = FailureOf<ParseError>(
        [&] { TakeRecord(records, 1, SequenceFormat::Fasta, "p.fa", sequence, facts); });
    ASSERT_TRUE(letter.has_value());
    EXPECT_EQ(letter->Path(), "p.fa");
    EXPECT_EQ(letter->Record(), 2u);
    EXPECT_EQ(letter->Position(), 3u);
    EXPECT_EQ(letter->Message(),
              "Cannot read file p.fa: record 2 has 'n' at position 3; only A, C, G and T can be "
              "mapped");

    // Index 4 lies past the two records, and the message names it as record 5.
    const auto missing = FailureOf<ParseError>(
        [&] { TakeRecord(records, 4, SequenceFormat::Fasta, "p.fa", sequence, facts); });
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->Record(), 5u);
    EXPECT_EQ(missing->Message(), "Cannot read file p.fa: it holds 2 records, not 5");
}

TEST(ParseErrorContextTest, ABrokenRecordFileNamesItsLine) {
    // Reading record formats depends on the build, so without it the test is skipped rather than
    // failed.
    if (!ReadsRecordFormats()) {
        GTEST_SKIP() << "this build reads no record formats";
    }
    TempFolder folder;
    const std::string path = folder.Write("broken.fa", "\nnot fasta\n");
    Sequence sequence;
    SequenceFacts facts;
    NullProgressSink progress;
    const auto error = FailureOf<ParseError>([&] {
        LoadSequenceFile(
            path, [](const std::vector<RecordSummary>&) { return std::size_t{0}; }, sequence, facts,
            progress);
    });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Path(), path);
    EXPECT_EQ(error->Line(), 2u);
    // Only the start of the message is compared; the detail after the opening bracket may vary
    // without failing the test.
    EXPECT_TRUE(
        error->Message().starts_with("Cannot read file " + path + ": line 2 is not valid FASTA ("))
        << error->Message();
}

}  // namespace
}  // namespace tessaly
