#include "files/error.h"

#include <sys/stat.h>

#include <cerrno>

namespace tessaly {

namespace {

std::string ParentFolder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string MessageForSystemError(int systemError) {
    switch (systemError) {
        case ENOENT:
            return "File not found";
        case ENOTDIR:
            return "Invalid filename";
        case EMFILE:
        case ENFILE:
            return "Too many open files";
        case EACCES:
        case EPERM:
        case EISDIR:  // a folder cannot be opened as a file: access is refused
            return "File access denied";
        case ENOSPC:
        case EDQUOT:
            return "Disk full";
        default:
            return "I/O error " + std::to_string(systemError);
    }
}

FileError OpenError(int systemError, const std::string& path) {
    if (systemError == ENOENT && !IsFolder(ParentFolder(path))) {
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

std::string WithFullStop(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        return message + ".";
    }
    return message;
}

}  // namespace tessaly
