// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "domain/error.h"
#include "files/file_errors.h"
#include "files/path_names.h"

namespace tessaly {

namespace {

constexpr int kMaxLinkDepth = 40;

// Follows links to the path of the file that a save should replace.
std::string FollowLinks(std::string path) {
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return path;
        }
        std::vector<char> target(static_cast<std::size_t>(info.st_size) + 256);
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) {
            throw IoError(errno);
        }
        std::string next(target.data(), static_cast<std::size_t>(length));
        // Each link costs a readlink, beside which the temporaries of `+` are nothing.
        // NOLINTNEXTLINE(performance-inefficient-string-concatenation): a save follows few links
        path = next.starts_with('/') ? next : FolderOf(path) + "/" + next;
    }
    throw IoError(ELOOP);
}

unsigned ModeForNewFile() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666u & ~static_cast<unsigned>(mask);
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(const std::string& path)
    : target_(FollowLinks(path)), stream_(nullptr) {
    struct stat info {};
    if (::stat(target_.c_str(), &info) == 0) {
        targetExisted_ = true;
        targetMode_ = info.st_mode & 07777;
        if (S_ISDIR(info.st_mode)) {
            throw IoError(EISDIR);
        }
        if (!S_ISREG(info.st_mode)) {
            OpenInPlace();
        }
    }
    if (file_.Get() < 0) {
        OpenTemporary();
    }
    buffer_.Attach(file_.Get());
    stream_.rdbuf(&buffer_);
    stream_.exceptions(std::ios::badbit | std::ios::failbit);
}

AtomicFileWriter::TemporaryFile::~TemporaryFile() {
    if (!path.empty()) {
        ::unlink(path.c_str());
    }
}

void AtomicFileWriter::OpenInPlace() {
    file_ = FileDescriptor(::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (file_.Get() < 0) {
        throw CreateError(errno);
    }
}

void AtomicFileWriter::OpenTemporary() {
    std::string pattern = FolderOf(target_) + "/." + FileNameOf(target_) + ".XXXXXX";
    file_ = FileDescriptor(::mkostemp(pattern.data(), O_CLOEXEC));
    if (file_.Get() < 0) {
        throw CreateError(errno);
    }
    temporary_.path = pattern;
    const unsigned mode = targetExisted_ ? targetMode_ : ModeForNewFile();
    if (::fchmod(file_.Get(), mode) != 0) {
        throw IoError(errno);
    }
}

void AtomicFileWriter::Commit() {
    buffer_.Flush();
    if (temporary_.path.empty()) {
        file_.Close();
        return;
    }
    if (::fsync(file_.Get()) != 0) {
        throw IoError(errno);
    }
    file_.Close();
    if (::rename(temporary_.path.c_str(), target_.c_str()) != 0) {
        throw IoError(errno);
    }
    temporary_.path.clear();
}

}  // namespace tessaly
