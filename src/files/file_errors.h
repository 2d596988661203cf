// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "domain/error.h"

namespace tessaly {

// The error of a failed open for reading: a missing file and a missing
// folder on its path get different texts, though POSIX reports both as ENOENT.
FileError OpenError(int systemError, const std::string& path);

// The error of a failed creation: ENOENT then always means a missing folder.
FileError CreateError(int systemError);

// Any other failed read or write.
FileError IoError(int systemError);

}  // namespace tessaly
