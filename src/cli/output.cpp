// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/output.h"

#include <unistd.h>

#include <cstdio>
#include <memory>

#include "cli/terminal_progress.h"
#include "files/atomic_file.h"
#include "files/file_streams.h"
#include "files/sequence_loader.h"

namespace tessaly {

void WriteOutput(const std::optional<std::string>& path,
                 const std::function<void(std::ostream&)>& write) {
    if (path && *path != "-") {
        WriteFileAtomically(*path, write);
        return;
    }
    FileWriteBuffer buffer;
    buffer.Attach(STDOUT_FILENO);
    std::ostream out(&buffer);
    out.exceptions(std::ios::badbit | std::ios::failbit);
    write(out);
    buffer.Flush();
}

}  // namespace tessaly
