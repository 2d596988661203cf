// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/output_set.h"

#include <utility>

namespace tessaly {

void OutputSet::Add(const std::string& path, Write write) {
    auto writer = std::make_unique<AtomicFileWriter>(path, InPlaceWrite::WhenPlaced);
    // A device's text is made only as it is placed, straight into it: a run
    // that fails before then sends it nothing, and no copy of it is held.
    if (writer->HowPlaced() != Placement::Device) {
        write(writer->Stream());
        writer->Finish();
        write = nullptr;
    }
    outputs_.push_back({std::move(writer), std::move(write)});
}

// Everything that can fail without touching a target ran as the outputs
// were added. What is left is placed in the order of what a failure would
// cost: devices first, as they hold no text to lose and a full one fails
// before any file is touched; then the files written in place, whose room
// is reserved, so that only a failing disk stops one, though it is then
// half written; last the renames, each of which replaces a whole file in
// one step and fails only with its folder. None of these can be undone.
void OutputSet::Commit() {
    PlaceAll(Placement::Device);
    PlaceAll(Placement::InPlace);
    PlaceAll(Placement::Rename);
    for (Output& output : outputs_) {
        output.writer->Keep();
    }
    outputs_.clear();
}

void OutputSet::PlaceAll(Placement placement) {
    for (Output& output : outputs_) {
        if (output.writer->HowPlaced() != placement) {
            continue;
        }
        if (output.write) {
            output.write(output.writer->Stream());
            output.writer->Finish();
        }
        output.writer->Place();
    }
}

}  // namespace tessaly
