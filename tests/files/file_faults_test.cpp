// SPDX-License-Identifier: GPL-3.0-or-later
// Every fault we can make for every file operation of the tool: the message
// is the one the user is promised for that cause, no descriptor is left
// open, whatever stood at the target path is left byte for byte, and the
// in-memory state is what a failed operation promises.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "domain/error.h"
#include "domain/progress_sink.h"
#include "files/conditions_file.h"
#include "files/enzyme_list_file.h"
#include "files/fragment_export.h"
#include "files/fragment_report.h"
#include "files/sequence_loader.h"
#include "support/fault_kit.h"
#include "support/temp_folder.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// ---------------------------------------------------------------- operations

enum class Kind { Loader, TextRead, TextWrite };

// The error's message, or "no error", and what is wrong with the state the
// operation left in memory (empty when it is as promised).
struct Outcome {
    std::string message = "no error";
    std::string stateProblem;
};

// Runs `operation`, turning what it throws into the outcome's message. An
// exhausted memory is named as such; the handlers show it as "Out of memory".
Outcome Attempt(const std::function<void()>& operation) {
    Outcome outcome;
    try {
        operation();
    } catch (const Error& error) {
        outcome.message = error.Message();
    } catch (const std::bad_alloc&) {
        outcome.message = "memory exhausted";
    }
    return outcome;
}

const ConditionsList kList{
    {{"EcoRI", "GAATTC", "100", "2000", true}, {"BamHI", "GGATCC", "50", "900", false}}, 2};

const Sequence& ExportedSequence() {
    static const Sequence sequence(1000, 'A');
    return sequence;
}

Outcome LoadSequenceAt(const std::string& path, bool /*afterOpening*/) {
    Sequence sequence = "ACGTACGT";
    NullProgressSink progress;
    Outcome outcome = Attempt([&] { LoadSequence(path, sequence, progress); });
    if (!sequence.empty()) {
        outcome.stateProblem = "the sequence kept " + std::to_string(sequence.size()) + " letters";
    }
    return outcome;
}

// A catalogue that cannot be opened leaves the chooser list alone; one that
// fails once open leaves only the pairs read whole before the failure, and
// none of the faults here lets a whole pair through.
Outcome ReadCatalogueAt(const std::string& path, bool afterOpening) {
    ConditionsList chooser = kList;
    Outcome outcome = Attempt([&] { ReadEnzymeList(path, chooser); });
    const bool asPromised =
        afterOpening ? chooser.entries.empty() : chooser.entries == kList.entries;
    if (!asPromised) {
        outcome.stateProblem = "the chooser list holds " + std::to_string(chooser.entries.size());
    }
    return outcome;
}

Outcome ReadConditionsAt(const std::string& path, bool /*afterOpening*/) {
    ConditionsList list = kList;
    Outcome outcome = Attempt([&] { ReadConditionsFile(path, list); });
    if (list.entries != kList.entries || list.sortColumn != kList.sortColumn) {
        outcome.stateProblem = "the conditions list changed";
    }
    return outcome;
}

Outcome WriteConditionsAt(const std::string& path, bool) {
    return Attempt([&] { WriteConditionsFile(path, kList); });
}

Outcome WriteReportAt(const std::string& path, bool) {
    const FragmentReport report{kRegionTableCaptions,
                                RegionTableRows({{1, 40}, {40, 40}, {200, 300}}),
                                "PBAD30.SEQ",
                                {"Enzyme", "Site", "Min. Size", "Max. Size"},
                                kList.entries};
    return Attempt([&] { WriteFragmentReport(path, report); });
}

Outcome ExportAt(const std::string& path, bool) {
    return Attempt([&] { ExportFragment(ExportedSequence(), 1, 1000, path); });
}

struct FileOperation {
    const char* name;
    Kind kind;
    Outcome (*run)(const std::string& path, bool afterOpening);
};

const FileOperation kOperations[] = {
    {"LoadSequence", Kind::Loader, LoadSequenceAt},
    {"ReadCatalogue", Kind::TextRead, ReadCatalogueAt},
    {"ReadConditions", Kind::TextRead, ReadConditionsAt},
    {"WriteConditions", Kind::TextWrite, WriteConditionsAt},
    {"WriteReport", Kind::TextWrite, WriteReportAt},
    {"WriteExport", Kind::TextWrite, ExportAt},
};

// -------------------------------------------------------------------- faults

// What a fault needs done in the process that meets it, just before the
// operation: a limit, or fewer rights. Returns a reason to skip, or "".
using FaultSetting = std::function<std::string()>;

struct Fault {
    const char* name;
    // Makes whatever the fault needs in the folder and gives the path the
    // operation is pointed at.
    std::string (*prepare)(const TempFolder& folder);
    // Run in a forked child, where limits and a dropped user stay.
    FaultSetting setting;
    // The messages per kind; an empty text means the fault cannot strike
    // that kind of operation. "@" stands for the path.
    const char* loaderMessage;
    const char* readMessage;
    const char* writeMessage;
    // The fault strikes after the file was opened.
    bool afterOpening = false;
    // Takes rights away once what stands at the path has been recorded.
    void (*lockDown)(const TempFolder& folder, const std::string& path) = nullptr;
};

// A previous file at the target, so a write that fails can be seen to leave
// it alone and a read has something to read.
std::string PreviousFile(const TempFolder& folder) {
    return folder.Write("target.txt", "Yes\tOld\tACGT\t1\t2\r\nprevious contents\r\n");
}

std::string DroppedRights() {
    return testing::DropToUnprivilegedUser();
}

// Anyone may pass the folder, but nobody may read the file or add to the
// folder: neither its owner nor, once root has dropped its rights, user
// nobody.
void LockFileAndFolder(const TempFolder& folder, const std::string& path) {
    fs::permissions(path, fs::perms::owner_write);
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec |
                                       fs::perms::group_exec | fs::perms::others_exec);
}

void UnlockFileAndFolder(const TempFolder& folder, const std::string& path) {
    fs::permissions(folder.Path(), fs::perms::owner_all);
    if (fs::is_regular_file(path)) {
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    }
}

std::string FileSizeLimit() {
    return testing::LimitFileSize(10) ? "" : "cannot limit the file size";
}

std::string AddressSpaceLimit() {
    if (testing::kAddressSanitized) {
        return "the address sanitizer cannot run under an address-space limit";
    }
    return testing::LimitAddressSpace(64LL << 20) ? "" : "cannot limit the address space";
}

const Fault kFaults[] = {
    {"MissingFile", [](const TempFolder& f) { return f.File("missing.txt"); }, nullptr,
     "Cannot open file @", "File not found", ""},
    {"MissingFolder", [](const TempFolder& f) { return f.File("no-such-folder/file.txt"); },
     nullptr, "Cannot open file @", "Invalid filename", "Invalid filename"},
    {"FolderAsFile",
     [](const TempFolder& f) {
         fs::create_directory(f.File("folder"));
         return f.File("folder");
     },
     nullptr, "Cannot open file @", "File access denied", "File access denied"},
    {"NoRights", PreviousFile, DroppedRights, "Cannot open file @", "File access denied",
     "File access denied", false, LockFileAndFolder},
    {"TooManyOpenFiles", PreviousFile, nullptr /* set in the case runner */, "Cannot open file @",
     "Too many open files", "Too many open files"},
    {"WriteFailsPartWay", PreviousFile, FileSizeLimit, "", "", "I/O error 27"},
    {"DiskFull", [](const TempFolder&) { return std::string("/dev/full"); }, nullptr, "", "",
     "Disk full"},
    {"ReadFailsPartWay", [](const TempFolder&) { return std::string("/proc/self/mem"); }, nullptr,
     "I/O error 5", "I/O error 5", "", true},
    {"MemoryExhausted",
     [](const TempFolder& f) {
         const std::string path = f.File("huge.txt");
         testing::MakeSparseFile(path, 256LL << 20);
         return path;
     },
     AddressSpaceLimit, "memory exhausted", "memory exhausted", "", true},
};

// ---------------------------------------------------------------- the runner

// What stands at a path, to compare before and after.
std::string Snapshot(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
    if (!fs::exists(status)) {
        return "nothing";
    }
    if (fs::is_regular_file(status)) {
        // Files of the kernel's (/proc/self/mem) show a size of 0 and are
        // not read; the sparse file of the memory case is too large to.
        const std::uintmax_t size = fs::file_size(path);
        const bool readable = size > 0 && size < 4096;
        return "file of " + std::to_string(size) +
               " bytes: " + (readable ? testing::ReadBytes(path) : std::string("(not read)"));
    }
    if (fs::is_directory(status)) {
        return "folder of " +
               std::to_string(
                   std::distance(fs::directory_iterator(path), fs::directory_iterator{})) +
               " entries";
    }
    return "special file";
}

std::string ExpectedFor(const Fault& fault, Kind kind) {
    switch (kind) {
        case Kind::Loader:
            return fault.loaderMessage;
        case Kind::TextRead:
            return fault.readMessage;
        case Kind::TextWrite:
            return fault.writeMessage;
    }
    return "";
}

std::string ReplacePath(std::string text, const std::string& path) {
    const auto at = text.find('@');
    return at == std::string::npos ? text : text.replace(at, 1, path);
}

// Runs the operation where the fault is set and reports its message, with
// any problem with the state or the descriptors after it in brackets.
std::string MeetFault(const FileOperation& operation, const Fault& fault, const std::string& path,
                      bool useUpDescriptors) {
    if (useUpDescriptors) {
        // The undefined-behaviour sanitizer checks a class's dynamic type
        // the first time through a pipe of its own, which it cannot have
        // once the descriptors are used up. Runs with descriptors to spare,
        // one that succeeds and one that fails, let it record the types;
        // they use only a folder of their own.
        const TempFolder scratch;
        operation.run(scratch.Write("scratch.txt", "Yes\tX\tGG\t1\t2\r\n"), false);
        operation.run(scratch.File("missing/scratch.txt"), false);
    }
    const int descriptorsBefore = testing::OpenDescriptorCount();
    std::vector<int> filler;
    if (useUpDescriptors) {
        filler = testing::UseUpDescriptors();
    }
    const Outcome outcome = operation.run(path, fault.afterOpening);
    testing::CloseDescriptors(filler);
    std::string text = outcome.message;
    if (!outcome.stateProblem.empty()) {
        text += " [" + outcome.stateProblem + "]";
    }
    const int leaked = testing::OpenDescriptorCount() - descriptorsBefore;
    if (leaked != 0) {
        text += " [" + std::to_string(leaked) + " descriptors left open]";
    }
    return text;
}

struct FaultCase {
    const FileOperation* operation;
    const Fault* fault;
};

std::vector<FaultCase> AllFaultCases() {
    std::vector<FaultCase> cases;
    for (const FileOperation& operation : kOperations) {
        for (const Fault& fault : kFaults) {
            if (!ExpectedFor(fault, operation.kind).empty()) {
                cases.push_back({&operation, &fault});
            }
        }
    }
    return cases;
}

class FileFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FileFaultTest, GivesTheCausesMessageAndLosesNothing) {
    const FileOperation& operation = *GetParam().operation;
    const Fault& fault = *GetParam().fault;
    TempFolder folder;
    const std::string path = fault.prepare(folder);
    const std::string before = Snapshot(path);
    const std::size_t entriesBefore = folder.EntryCount();
    if (fault.lockDown != nullptr) {
        fault.lockDown(folder, path);
    }
    const bool useUpDescriptors = std::string(fault.name) == "TooManyOpenFiles";

    std::string result;
    if (fault.setting || useUpDescriptors) {
        result = testing::TextFromChild([&]() -> std::string {
            if (fault.setting) {
                const std::string reason = fault.setting();
                if (!reason.empty()) {
                    return "skip: " + reason;
                }
            }
            return MeetFault(operation, fault, path, useUpDescriptors);
        });
        if (result.rfind("skip: ", 0) == 0) {
            GTEST_SKIP() << result.substr(6);
        }
    } else {
        result = MeetFault(operation, fault, path, false);
    }

    if (fault.lockDown != nullptr) {
        UnlockFileAndFolder(folder, path);
    }
    EXPECT_EQ(result, ReplacePath(ExpectedFor(fault, operation.kind), path));
    EXPECT_EQ(Snapshot(path), before) << "what stood at the target changed";
    EXPECT_EQ(folder.EntryCount(), entriesBefore) << "a file was left behind";
}

INSTANTIATE_TEST_SUITE_P(EveryOperationAndFault, FileFaultTest,
                         ::testing::ValuesIn(AllFaultCases()),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             return std::string(info.param.operation->name) + "_" +
                                    info.param.fault->name;
                         });

}  // namespace
}  // namespace tessaly
