// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

#include "support/temp_folder.h"

namespace tessaly::testing {

namespace {

// Forks children for tests and turns the way each one ended into a single number. Both entry
// points fork, let the child do its work, and block in WaitFor until it is gone. RunProgram joins
// the two processes through files in a temporary folder and reads the output back once the child
// has ended.
int StatusOf(int waitStatus) {
    if (WIFEXITED(waitStatus)) {
        return WEXITSTATUS(waitStatus);
    }
    // A child ended by signal 9 gives 137; a child that itself exits with 137 reads the same.
    return 128 + WTERMSIG(waitStatus);
}

int WaitFor(pid_t child) {
    int waitStatus = 0;
    while (::waitpid(child, &waitStatus, 0) < 0) {
    }
    return StatusOf(waitStatus);
}

}  // namespace

int RunInChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        int status = 99;
        try {
            status = body();
        } catch (...) {
            // An exception must not unwind into the child's copy of the caller's frames, so it
            // becomes status 98.
            status = 98;
        }
        ::_exit(status);
    }
    return WaitFor(child);
}

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& input) {
    TempFolder folder;
    const std::string inPath = folder.Write("in", input);
    const std::string outPath = folder.File("out");
    const std::string errPath = folder.File("err");
    const pid_t child = ::fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        const int in = ::open(inPath.c_str(), O_RDONLY);
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        // execv finds the end of the arguments by this null pointer, and comes back only on
        // failure, which then shows as status 127.
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ProgramResult result;
    result.status = WaitFor(child);
    result.out = ReadBytes(outPath);
    result.err = ReadBytes(errPath);
    return result;
}

}  // namespace tessaly::testing
