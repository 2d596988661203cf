// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/spooled_write.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "domain/error.h"
#include "files/file_errors.h"

namespace tessaly {

namespace {

FileDescriptor MakeSpool(const std::string& path) {
    const int fd = ::memfd_create("tessaly-output", MFD_CLOEXEC);
    if (fd < 0) {
        throw IoError(errno, path, FileOperation::Write);
    }
    return FileDescriptor(fd, path, FileOperation::Write);
}

// Whether a failed reservation says that the text will not fit, rather than
// that this file system or file cannot reserve room at all.
bool MeansNoRoom(int error) {
    return error == ENOSPC || error == EDQUOT || error == EFBIG || error == EIO;
}

off_t SizeOf(const FileDescriptor& file) {
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        throw IoError(errno, file.Path(), FileOperation::Write);
    }
    return info.st_size;
}

}  // namespace

SpooledWrite::SpooledWrite(FileDescriptor target, const std::string& path)
    : target_(std::move(target)), spool_(MakeSpool(path)), path_(path) {}

void SpooledWrite::Reserve() {
    const off_t size = SizeOf(spool_);
    // The room is kept past the file's end, so the file reads as before.
    if (size > 0 && ::fallocate(target_.Get(), FALLOC_FL_KEEP_SIZE, 0, size) != 0 &&
        MeansNoRoom(errno)) {
        throw IoError(errno, path_, FileOperation::Write);
    }
}

void SpooledWrite::WriteOut() {
    if (::lseek(spool_.Get(), 0, SEEK_SET) != 0) {
        throw IoError(errno, path_, FileOperation::Write);
    }
    // Written over from the start rather than cut first, so that the room
    // reserved stays the file's until the text is in it.
    std::vector<char> chunk(65536);
    off_t written = 0;
    while (const std::size_t n = ReadFully(spool_, chunk.data(), chunk.size())) {
        WriteFully(target_.Get(), path_, chunk.data(), n);
        written += static_cast<off_t>(n);
    }
    if (::ftruncate(target_.Get(), written) != 0) {
        throw IoError(errno, path_, FileOperation::Write);
    }
    target_.Close();
}

}  // namespace tessaly
