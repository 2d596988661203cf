// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fault_kit.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace tessaly::testing {

namespace {

// Puts a process under tight resource limits or reduced rights, and carries text back from a
// forked child through a pipe. The limits set the soft and hard values alike and are not lifted
// again here, so they last as long as the process; setting them inside the body given to
// TextFromChild keeps them out of the caller. The address space limit builds on the usage read
// from /proc.
long long AddressSpaceInUse() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmSize:") {
            long long kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
        status.ignore(4096, '\n');
    }
    return -1;
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            return text;
        }
    }
}

void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0 && errno != EINTR) {
            return;
        }
        // A pipe may take only part of the text: if 4096 of 10000 bytes went in, the next write
        // starts at offset 4096.
        done += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
}

}  // namespace

int OpenDescriptorCount() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count - 1;
}

std::string TextFromChild(const std::function<std::string()>& body) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const pid_t child = ::fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string text;
        try {
            text = body();
        } catch (const std::exception& error) {
            text = std::string("child stopped by an exception: ") + error.what();
        } catch (...) {
            text = "child stopped by an unknown exception";
        }
        WriteAll(pipeEnds[1], text);
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    // Reading comes before waiting: a text larger than the pipe holds would block the child in its
    // write while the parent waited for it. The read ends only because the parent has closed its
    // own copy of the write end.
    std::string text = ReadAll(pipeEnds[0]);
    ::close(pipeEnds[0]);
    int waitStatus = 0;
    while (::waitpid(child, &waitStatus, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(waitStatus)) {
        return text + "[child ended by signal " + std::to_string(WTERMSIG(waitStatus)) + "]";
    }
    return text;
}

std::string DropToUnprivilegedUser() {
    if (::geteuid() != 0) {
        return {};
    }
    // The user goes last, since changing the groups needs the rights that setuid gives up.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedId) != 0 ||
        ::setuid(kUnprivilegedId) != 0) {
        return std::string("cannot become user nobody: ") + std::strerror(errno);
    }
    return {};
}

std::vector<int> UseUpDescriptors() {
    // The limit bounds descriptor numbers, not their count: with 0 to 4 open it becomes 13, so 5
    // to 12 can still be opened and the ninth open fails.
    const rlimit limit{static_cast<rlim_t>(OpenDescriptorCount() + 8),
                       static_cast<rlim_t>(OpenDescriptorCount() + 8)};
    if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
        throw std::runtime_error("cannot limit the open files");
    }
    std::vector<int> descriptors;
    for (;;) {
        const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return descriptors;
        }
        descriptors.push_back(fd);
    }
}

void CloseDescriptors(const std::vector<int>& descriptors) {
    for (const int fd : descriptors) {
        ::close(fd);
    }
}

bool LimitFileSize(long long bytes) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

bool LimitAddressSpace(long long headroom) {
    const long long inUse = AddressSpaceInUse();
    if (inUse < 0) {
        return false;
    }
    // The headroom counts from the usage at this moment, so memory mapped later, before the case
    // under test, already eats into it.
    const rlimit limit{static_cast<rlim_t>(inUse + headroom),
                       static_cast<rlim_t>(inUse + headroom)};
    return ::setrlimit(RLIMIT_AS, &limit) == 0;
}

void MakeSparseFile(const std::string& path, long long bytes) {
    { std::ofstream create(path, std::ios::binary); }
    // Growing the file writes no data, but it needs an existing file, which the stream above
    // creates, or empties if it was there.
    std::filesystem::resize_file(path, static_cast<std::uintmax_t>(bytes));
}

}  // namespace tessaly::testing
