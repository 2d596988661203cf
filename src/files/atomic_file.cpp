// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>
#include <vector>

#include "domain/error.h"
#include "files/file_errors.h"
#include "files/path_names.h"

namespace tessaly {

namespace {

constexpr int kMaxLinkDepth = 40;

// Follows links to the path of the file that a save should replace.
std::string FollowLinks(const std::string& asked) {
    std::string path = asked;
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return path;
        }
        std::vector<char> target(static_cast<std::size_t>(info.st_size) + 256);
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0) {
            throw IoError(errno, asked, FileOperation::Write);
        }
        std::string next(target.data(), static_cast<std::size_t>(length));
        // Each link costs a readlink, beside which the temporaries of `+` are nothing.
        // NOLINTNEXTLINE(performance-inefficient-string-concatenation): a save follows few links
        path = next.starts_with('/') ? next : FolderOf(path) + "/" + next;
    }
    throw IoError(ELOOP, asked, FileOperation::Write);
}

unsigned ModeForNewFile() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666u & ~static_cast<unsigned>(mask);
}

// ".NAME.XXXXXX" must fit the folder's longest name.
bool TemporaryNameFits(const std::string& target) {
    const long longest = ::pathconf(FolderOf(target).c_str(), _PC_NAME_MAX);
    const std::size_t limit = longest > 0 ? static_cast<std::size_t>(longest) : 255;
    return FileNameOf(target).size() + 8 <= limit;
}

bool SaverMayWrite(const std::string& path, int access) {
    return ::faccessat(AT_FDCWD, path.c_str(), access, AT_EACCESS) == 0;
}

// Whether renaming a new file over the target would change nothing but its
// contents: no other link would keep the old text, and the owner, the
// rights and the folder's consent stay as they are. (The group is kept by
// OpenTemporary, or the file is written in place after all.)
bool RenameKeepsTheFile(const std::string& target, const struct stat& info) {
    return info.st_nlink == 1 && info.st_uid == ::geteuid() &&
           SaverMayWrite(FolderOf(target), W_OK | X_OK) && TemporaryNameFits(target);
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(const std::string& path, InPlaceWrite inPlace)
    : path_(path), target_(FollowLinks(path)), inPlace_(inPlace), stream_(nullptr) {
    struct stat info {};
    if (::stat(target_.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            throw IoError(EISDIR, path_, FileOperation::Write);
        }
        if (S_ISREG(info.st_mode) && !SaverMayWrite(target_, W_OK)) {
            throw CreateError(EACCES, path_);
        }
        if (!S_ISREG(info.st_mode) || !RenameKeepsTheFile(target_, info) || !OpenTemporary(&info)) {
            OpenInPlace(O_TRUNC, S_ISREG(info.st_mode));
        }
    } else if (!TemporaryNameFits(target_)) {
        // A new file with a name too long for a temporary one beside it.
        OpenInPlace(O_CREAT | O_EXCL, true);
        made_.path = target_;
    } else {
        OpenTemporary(nullptr);
    }
    buffer_.Attach(spooled_ ? spooled_->Spool() : file_.Get(), path_);
    stream_.rdbuf(&buffer_);
    stream_.exceptions(std::ios::badbit | std::ios::failbit);
}

AtomicFileWriter::MadeFile::~MadeFile() {
    if (!path.empty()) {
        ::unlink(path.c_str());
    }
}

void AtomicFileWriter::OpenInPlace(int flags, bool regular) {
    const bool spool = regular && inPlace_ == InPlaceWrite::WhenPlaced;
    placement_ = regular ? Placement::InPlace : Placement::Device;
    const int fd =
        ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | (spool ? flags & ~O_TRUNC : flags), 0666);
    if (fd < 0) {
        throw CreateError(errno, path_);
    }
    FileDescriptor target(fd, path_, FileOperation::Write);
    if (spool) {
        spooled_.emplace(std::move(target), path_);
    } else {
        file_ = std::move(target);
    }
}

bool AtomicFileWriter::OpenTemporary(const struct stat* target) {
    std::string pattern = FolderOf(target_) + "/." + FileNameOf(target_) + ".XXXXXX";
    FileDescriptor file(::mkostemp(pattern.data(), O_CLOEXEC), path_, FileOperation::Write);
    if (file.Get() < 0) {
        throw CreateError(errno, path_);
    }
    MadeFile made{pattern};
    if (target != nullptr && ::fchown(file.Get(), static_cast<uid_t>(-1), target->st_gid) != 0) {
        return false;  // the saver is not of the file's group
    }
    const unsigned mode = target != nullptr ? (target->st_mode & 07777) : ModeForNewFile();
    if (::fchmod(file.Get(), mode) != 0) {
        throw IoError(errno, path_, FileOperation::Write);
    }
    file_ = std::move(file);
    made_.path = std::move(made.path);
    made.path.clear();
    placement_ = Placement::Rename;
    return true;
}

void AtomicFileWriter::Commit() {
    Finish();
    Place();
    Keep();
}

void AtomicFileWriter::Finish() {
    buffer_.Flush();
    if (spooled_) {
        spooled_->Reserve();
    } else if (placement_ == Placement::Rename) {
        if (::fsync(file_.Get()) != 0) {
            throw IoError(errno, path_, FileOperation::Write);
        }
        file_.Close();
    }
}

void AtomicFileWriter::Place() {
    if (spooled_) {
        spooled_->WriteOut();
    } else if (placement_ != Placement::Rename) {
        file_.Close();
    } else {
        if (::rename(made_.path.c_str(), target_.c_str()) != 0) {
            throw IoError(errno, path_, FileOperation::Write);
        }
        made_.path.clear();
    }
}

}  // namespace tessaly
