// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>

#include "files/file_streams.h"

namespace tessaly {

// Writes a file so that a failed save never harms what stood there before.
// A regular file (or a path where nothing stands yet) is written to a
// temporary file in the same folder, synced, and renamed over the target by
// Commit(); if Commit() is not reached the temporary is removed. A link is
// followed to the file it names. Anything that is not a regular file, such
// as a device or a FIFO, is written in place, since renaming would replace
// the device node itself. A failed write throws FileError.
class AtomicFileWriter {
  public:
    explicit AtomicFileWriter(const std::string& path);
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    std::ostream& Stream() { return stream_; }
    void Commit();

  private:
    void OpenInPlace();
    void OpenTemporary();

    // Removes the temporary file unless it was renamed into place.
    struct TemporaryFile {
        std::string path;  // empty when writing in place or after the rename
        ~TemporaryFile();
    };

    std::string target_;
    bool targetExisted_ = false;
    unsigned targetMode_ = 0;
    TemporaryFile temporary_;
    FileDescriptor file_;
    FileWriteBuffer buffer_;
    std::ostream stream_;
};

// Runs `write` on a stream for the file at `path` and commits it.
template <typename Write>
void WriteFileAtomically(const std::string& path, Write&& write) {
    AtomicFileWriter writer(path);
    write(writer.Stream());
    writer.Commit();
}

}  // namespace tessaly
