// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/output.h"

#include <unistd.h>

#include <utility>

#include "files/atomic_file.h"
#include "files/file_streams.h"

namespace tessaly {

namespace {

// Sends each output to a file or to standard output, depending on its path. WriteOutput does so at
// once, while CommandOutputs holds the writers for standard output back until Commit() has put the
// files in place.
bool NamesAFile(const std::optional<std::string>& path) {
    return path && *path != "-";
}

void WriteStandardOutput(const std::function<void(std::ostream&)>& write) {
    FileWriteBuffer buffer;
    buffer.Attach(STDOUT_FILENO);
    std::ostream out(&buffer);
    // Makes a failed write throw from inside `write` instead of only marking the stream.
    out.exceptions(std::ios::badbit | std::ios::failbit);
    write(out);
    // Flushed here so that a failure with the last bytes still reaches the caller.
    buffer.Flush();
}

}  // namespace

void WriteOutput(const std::optional<std::string>& path,
                 const std::function<void(std::ostream&)>& write) {
    if (NamesAFile(path)) {
        WriteFileAtomically(*path, write);
    } else {
        WriteStandardOutput(write);
    }
}

void CommandOutputs::Add(const std::optional<std::string>& path, Write write) {
    if (NamesAFile(path)) {
        files_.Add(*path, std::move(write));
    } else {
        standardOutput_.push_back(std::move(write));
    }
}

void CommandOutputs::AddBytes(const std::optional<std::string>& path, std::string bytes) {
    Add(path, [bytes = std::move(bytes)](std::ostream& out) { out << bytes; });
}

void CommandOutputs::Commit() {
    // If this throws, nothing has gone to standard output yet.
    files_.Commit();
    for (const Write& write : standardOutput_) {
        WriteStandardOutput(write);
    }
    // A second Commit() must not print the same outputs again.
    standardOutput_.clear();
}

}  // namespace tessaly
