// SPDX-License-Identifier: GPL-3.0-or-later
// A command with several outputs writes all of them or none: the built
// program is run with one output that cannot be written, in each position
// of map, gel and plasmid, over earlier files at every other target.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_folder.h"

namespace tessaly::testing {
namespace {

// Runs the program on the sample plasmid once per row of a command table, with targets that
// already hold known text in a fresh temporary folder. The failure test swaps one target at a time
// for a bad path and compares the remaining files with their old text; the success test compares
// each output with that of a run asked for it alone. The row's option names, its file names and
// the list of paths are parallel: index i means the same output in each of them, and a new command
// must keep them the same length.
const std::string kCli = TESSALY_CLI_PATH;
const std::string kExamples = TESSALY_EXAMPLES_DIR;

// A command, the options naming its output files, and the flag that sends
// its rows to standard output too (empty for none).
struct Command {
    std::string name;
    std::vector<std::string> outputs;
    std::string rowsFlag;
    std::vector<std::string> file;  // each output's file name
};

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"map", {"-o", "--picture", "--bed"}, "", {"report.F", "map.png", "map.bed"}},
        {"gel", {"-o", "--svg"}, "--bands", {"gel.png", "gel.svg"}},
        {"plasmid", {"-o", "--svg"}, "--labels", {"plasmid.png", "plasmid.svg"}},
    };
    return commands;
}

// Pairs paths[i] with outputs[i], so there may be fewer paths than options but not more. An empty
// list gives a run that writes no file and, with a rows flag, only prints its rows.
std::vector<std::string> Arguments(const Command& command, const std::vector<std::string>& paths) {
    std::vector<std::string> arguments = {command.name, kExamples + "/SEQ/PBAD30.SEQ",
                                          kExamples + "/RFL/PBAD30.RFL"};
    for (std::size_t i = 0; i < paths.size(); ++i) {
        arguments.push_back(command.outputs[i]);
        arguments.push_back(paths[i]);
    }
    if (!command.rowsFlag.empty()) {
        arguments.push_back(command.rowsFlag);
    }
    return arguments;
}

std::string Quoted(const std::vector<std::string>& arguments) {
    std::string text = "tessaly-cli";
    for (const auto& argument : arguments) {
        text += " '" + argument + "'";
    }
    return text;
}

// Earlier files at the targets: every second one with a second link, so that
// it is written in place rather than replaced by rename.
struct EarlierFiles {
    EarlierFiles(const TempFolder& folder, const Command& command) {
        for (std::size_t i = 0; i < command.file.size(); ++i) {
            // The text names its own file, so content that lands in the wrong target shows up in
            // the comparison as well as content that is lost.
            paths.push_back(folder.Write(command.file[i], "the earlier " + command.file[i]));
            // Index 1 is the first one linked: map.png, gel.svg and plasmid.svg. The success test
            // relies on that index being linked.
            if (i % 2 == 1) {
                std::filesystem::create_hard_link(paths[i], paths[i] + ".link");
            }
        }
    }
    void ExpectAsTheyWere(const Command& command, std::size_t except) const {
        for (std::size_t i = 0; i < paths.size(); ++i) {
            // The fault path took this position among the run's targets, so the earlier file here
            // was not given to the program and tells nothing about it.
            if (i == except) {
                continue;
            }
            EXPECT_EQ(ReadBytes(paths[i]), "the earlier " + command.file[i]) << paths[i];
            if (i % 2 == 1) {
                EXPECT_EQ(ReadBytes(paths[i] + ".link"), "the earlier " + command.file[i]);
            }
        }
    }
    std::vector<std::string> paths;
};

TEST(CliAllOutputs, AnOutputThatCannotBeWrittenLeavesEveryOtherAsItWas) {
    struct Fault {
        const char* what;
        // A plain function pointer, which lambdas without captures convert to; the folder is a
        // parameter because each run makes a new one.
        std::string (*target)(const TempFolder& folder);
        std::string message;
    };
    const Fault faults[] = {
        {"a missing folder", [](const TempFolder& f) { return f.File("no-such-folder/out"); },
         "Invalid filename"},
        {"a full device", [](const TempFolder&) { return std::string("/dev/full"); }, "Disk full"},
        {"a folder given as the file",
         [](const TempFolder& f) {
             std::filesystem::create_directory(f.File("a-folder"));
             return f.File("a-folder");
         },
         "File access denied"},
    };
    for (const Command& command : Commands()) {
        for (std::size_t failing = 0; failing < command.outputs.size(); ++failing) {
            for (const Fault& fault : faults) {
                TempFolder folder;
                const EarlierFiles earlier(folder, command);
                std::vector<std::string> paths = earlier.paths;
                paths[failing] = fault.target(folder);
                // Counted after the fault path is made, since the folder given as the file is
                // itself an entry. Counted earlier, that case would look like a leftover
                // temporary.
                const std::size_t entries = folder.EntryCount();
                const std::vector<std::string> arguments = Arguments(command, paths);
                SCOPED_TRACE(std::string(fault.what) + ": " + Quoted(arguments));

                const ProgramResult run = RunProgram(kCli, arguments);
                EXPECT_EQ(run.status, 1);
                // For gel and plasmid the arguments include the rows flag, so empty output shows
                // that the rows were held back until the files had succeeded.
                EXPECT_EQ(run.out, "") << "standard output comes after every file";
                EXPECT_EQ(run.err, "tessaly-cli: cannot write " + paths[failing] + ": " +
                                       fault.message + ".\n");
                earlier.ExpectAsTheyWere(command, failing);
                EXPECT_EQ(folder.EntryCount(), entries) << "a temporary file was left behind";
                // A rename over the device would leave a plain file there, and the later
                // full-device cases would then test nothing, so the test stops here.
                ASSERT_TRUE(std::filesystem::is_character_file("/dev/full"));
            }
        }
    }
}

// Tells the two ways of writing apart: a rename puts another inode at the path, while writing in
// place keeps the one that the second link shares.
ino_t InodeOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_ino;
}

// Every output is written, each as the command writes it alone, whether it
// replaces its file or is written into it in place.
TEST(CliAllOutputs, ARunThatSucceedsWritesEveryOutput) {
    for (const Command& command : Commands()) {
        TempFolder folder;
        const EarlierFiles earlier(folder, command);
        const std::vector<std::string> arguments = Arguments(command, earlier.paths);
        SCOPED_TRACE(Quoted(arguments));
        const ino_t linkedInode = InodeOf(earlier.paths[1]);
        const std::size_t entries = folder.EntryCount();

        const ProgramResult run = RunProgram(kCli, arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(folder.EntryCount(), entries);
        EXPECT_EQ(InodeOf(earlier.paths[1]), linkedInode) << "the linked file was replaced";
        EXPECT_EQ(ReadBytes(earlier.paths[1] + ".link"), ReadBytes(earlier.paths[1]));

        TempFolder alone;
        for (std::size_t i = 0; i < command.outputs.size(); ++i) {
            const std::string path = alone.File(command.file[i]);
            // Only the option list is cut down to one; the file names stay whole because Arguments
            // does not read them.
            Command one = command;
            one.outputs = {command.outputs[i]};
            one.rowsFlag.clear();
            ASSERT_EQ(RunProgram(kCli, Arguments(one, {path})).status, 0);
            EXPECT_EQ(ReadBytes(earlier.paths[i]), ReadBytes(path)) << command.outputs[i];
        }
        if (!command.rowsFlag.empty()) {
            // Guards the next comparison, which two empty outputs would also pass.
            EXPECT_NE(run.out, "");
            EXPECT_EQ(run.out, RunProgram(kCli, Arguments(command, {})).out);
        }
    }
}

}  // namespace
}  // namespace tessaly::testing
