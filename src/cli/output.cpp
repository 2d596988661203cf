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
    if (path) {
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

Sequence LoadSequenceFile(const std::string& path) {
    std::unique_ptr<ProgressSink> progress;
    if (::isatty(STDERR_FILENO) != 0) {
        progress = std::make_unique<TerminalProgressSink>(stderr);
    } else {
        progress = std::make_unique<NullProgressSink>();
    }
    Sequence sequence;
    LoadSequence(path, sequence, *progress);
    return sequence;
}

}  // namespace tessaly
