// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/insert_loading.h"

#include <utility>

#include "domain/error.h"
#include "files/path_names.h"

namespace tessaly::ui {

std::optional<LocateInsert> LoadInsert(const std::string& path, const RecordChooser& choose,
                                       ProgressSink& progress, const LoadWork& work) {
    Sequence letters;
    SequenceFacts facts;
    if (!LoadSequenceFile(path, choose, letters, facts, progress, work)) {
        return std::nullopt;
    }
    if (letters.empty()) {
        throw Error("The insert " + FileNameOf(path) + " holds no bases");
    }
    return LocateInsert{.path = path,
                        .record = facts.recordNumber,
                        .recordCount = facts.recordCount,
                        .recordName = facts.recordName,
                        .letters = std::move(letters)};
}

}  // namespace tessaly::ui
