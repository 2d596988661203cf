// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

#include "domain/progress_sink.h"
#include "files/sequence_file.h"
#include "ui/locate_settings.h"

namespace tessaly::ui {

// Reads a known insert from a sequence file as the main window reads the
// sequence, in any format it reads, `choose` picking the record of a file
// of several. Nothing when the user picks none. Throws what the loader
// throws (a missing or unreadable file, a letter other than A, C, G or T),
// and when the record holds no letters: an insertion of nothing is no
// change.
std::optional<LocateInsert> LoadInsert(const std::string& path, const RecordChooser& choose,
                                       ProgressSink& progress, const LoadWork& work);

}  // namespace tessaly::ui
