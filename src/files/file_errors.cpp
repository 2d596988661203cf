// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/file_errors.h"

#include <sys/stat.h>

#include <cerrno>

#include "files/path_names.h"

namespace tessaly {

namespace {

// A missing folder on the path reads as a name that is not a folder's.
std::string MissingFolderMessage() {
    return MessageForSystemError(ENOTDIR);
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

FileError OpenError(int systemError, const std::string& path) {
    if (systemError == ENOENT && !IsFolder(FolderOf(path))) {
        return FileError(systemError, MissingFolderMessage(), path, FileOperation::Read);
    }
    return FileError(systemError, MessageForSystemError(systemError), path, FileOperation::Read);
}

FileError CreateError(int systemError, const std::string& path) {
    if (systemError == ENOENT) {
        return FileError(systemError, MissingFolderMessage(), path, FileOperation::Write);
    }
    return FileError(systemError, MessageForSystemError(systemError), path, FileOperation::Write);
}

FileError IoError(int systemError, const std::string& path, FileOperation operation) {
    return FileError(systemError, MessageForSystemError(systemError), path, operation);
}

}  // namespace tessaly
