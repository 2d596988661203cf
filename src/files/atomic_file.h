// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <ostream>
#include <string>

#include "files/file_streams.h"

namespace tessaly {

// Writes a file so that a failed save harms what stood there before only
// where nothing else can be done. Where replacing the file changes nothing
// but its contents (a path where nothing stands yet, or a regular file with
// one link, owned by the saver, in a folder the saver may write, whose
// temporary name fits), the text goes to a temporary file in the same
// folder, synced, and renamed over the target by Commit(); if Commit() is
// not reached the temporary is removed. Otherwise the file is written in
// place, so that its rights, owner, group and other links stay what they
// were; a device or a FIFO is always written in place. A target the saver
// may not write is refused with "File access denied" before anything is
// touched. A link is followed to the file it names. A failed write throws
// FileError naming the path as given.
class AtomicFileWriter {
  public:
    explicit AtomicFileWriter(const std::string& path);
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    std::ostream& Stream() { return stream_; }
    void Commit();

  private:
    // Opens the target itself with the further open flags given.
    void OpenInPlace(int flags);
    // Returns false, having touched nothing, when the temporary file could
    // not be given the target's group.
    bool OpenTemporary(const struct stat* target);

    // Removes a file this writer made, the temporary or a new file written
    // in place, unless Commit() was reached.
    struct MadeFile {
        std::string path;  // empty when there is nothing to remove
        ~MadeFile();
    };

    std::string path_;    // as asked for, which the errors name
    std::string target_;  // the file the links lead to
    MadeFile made_;
    bool renameOnCommit_ = false;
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
