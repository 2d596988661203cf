// SPDX-License-Identifier: GPL-3.0-or-later
#include "domain/error.h"

#include <cerrno>

namespace tessaly {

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

std::string WithFullStop(const std::string& message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') {
        return message + ".";
    }
    return message;
}

}  // namespace tessaly
