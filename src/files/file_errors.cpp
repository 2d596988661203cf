// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/file_errors.h"

#include <sys/stat.h>

#include <cerrno>

#include "files/path_names.h"

namespace tessaly {

namespace {

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

FileError OpenError(int systemError, const std::string& path) {
    if (systemError == ENOENT && !IsFolder(FolderOf(path))) {
        return FileError(systemError, "Invalid filename");
    }
    return FileError(systemError, MessageForSystemError(systemError));
}

FileError CreateError(int systemError) {
    if (systemError == ENOENT) {
        return FileError(systemError, "Invalid filename");
    }
    return FileError(systemError, MessageForSystemError(systemError));
}

FileError IoError(int systemError) {
    return FileError(systemError, MessageForSystemError(systemError));
}

}  // namespace tessaly
