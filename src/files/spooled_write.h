// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "files/file_streams.h"

namespace tessaly {

// The text of a regular file that must be written in place, held in memory
// until the file is written, so that a run with several outputs can make
// every one of them before it touches any. The target is opened when the
// spool is made (so a file that cannot be opened fails then), but neither
// cut short nor written until WriteOut(). The spool is a memory file: it
// leaves nothing on any disk if the program dies, and it meets the limits a
// file write meets (a file-size limit fails while spooling, not while the
// target is half written). Errors name `path`.
class SpooledWrite {
  public:
    SpooledWrite(FileDescriptor target, const std::string& path);

    // Where the text goes until WriteOut().
    int Spool() const { return spool_.Get(); }
    // Reserves room for the whole text in the target, where its file system
    // can, without changing a byte of it: a disk too full for the text fails
    // here rather than in WriteOut(). Call once the text is complete.
    void Reserve();
    // Writes the text over the target from its start, cuts it to the text's
    // length and closes it.
    void WriteOut();

  private:
    FileDescriptor target_;
    FileDescriptor spool_;
    std::string path_;
};

}  // namespace tessaly
