// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "domain/error.h"

namespace tessaly {

// The FileErrors of the file system's failures. Each names the file the user
// asked for (not a temporary beside it, nor the file a link leads to) and
// keeps the system's error number; the message is the written text of the
// cause alone.

// A failed open for reading: a missing file and a missing folder on its path
// get different texts, though POSIX reports both as ENOENT.
FileError OpenError(int systemError, const std::string& path);

// A failed creation for writing: ENOENT then always means a missing folder.
FileError CreateError(int systemError, const std::string& path);

// Any other failed step of reading or writing the file.
FileError IoError(int systemError, const std::string& path, FileOperation operation);

}  // namespace tessaly
