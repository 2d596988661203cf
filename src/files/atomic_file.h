// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <optional>
#include <ostream>
#include <string>

#include "files/file_streams.h"
#include "files/spooled_write.h"

namespace tessaly {

// When a file written in place receives its text.
enum class InPlaceWrite {
    AsItIsMade,  // the stream writes the file itself
    WhenPlaced,  // a regular file's text is spooled, and written by Place()
};

// How a writer puts its text at its target.
enum class Placement {
    Device,   // a device or FIFO, written in place: it holds no text to lose
    InPlace,  // a regular file written in place
    Rename,   // a temporary file renamed over the target
};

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
// FileError naming the path as given. With InPlaceWrite::WhenPlaced a
// regular file written in place is opened at once but left untouched until
// Place(), which writes the text spooled meanwhile; a new file with a name
// too long for a temporary one is made empty at once and removed when the
// writer is dropped before Keep().
class AtomicFileWriter {
  public:
    explicit AtomicFileWriter(const std::string& path,
                              InPlaceWrite inPlace = InPlaceWrite::AsItIsMade);
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    std::ostream& Stream() { return stream_; }
    // Finish(), Place() and Keep() in one.
    void Commit();

    // The steps of Commit(), for a set of files that are all finished before
    // any is placed (files/output_set.h).
    Placement HowPlaced() const { return placement_; }
    // Does what may fail before the target is touched: flushes the text and
    // syncs the temporary, or reserves room for the spooled text.
    void Finish();
    // Puts the finished text at the target: renames the temporary over it,
    // or closes or writes the file in place.
    void Place();
    // From now on a new file this writer made stays when it is dropped.
    void Keep() { made_.path.clear(); }

  private:
    // Opens the target itself with the further open flags given; a regular
    // file written when placed is opened without O_TRUNC.
    void OpenInPlace(int flags, bool regular);
    // Returns false, having touched nothing, when the temporary file could
    // not be given the target's group.
    bool OpenTemporary(const struct stat* target);

    // Removes a file this writer made, the temporary or a new file written
    // in place, unless it was renamed into place or kept.
    struct MadeFile {
        std::string path;  // empty when there is nothing to remove
        ~MadeFile();
    };

    std::string path_;    // as asked for, which the errors name
    std::string target_;  // the file the links lead to
    InPlaceWrite inPlace_;
    Placement placement_ = Placement::InPlace;
    MadeFile made_;
    FileDescriptor file_;                  // the temporary, or the target written as made
    std::optional<SpooledWrite> spooled_;  // the target, written when placed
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
