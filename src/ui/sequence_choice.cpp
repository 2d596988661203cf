// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sequence_choice.h"

#include "files/path_names.h"

namespace tessaly::ui {

ItemChoiceSettings RecordChoice(const std::string& path, const std::vector<RecordSummary>& records,
                                const std::string& question) {
    ItemChoiceSettings settings{
        "Choose Record",
        FileNameOf(path) + " holds " + std::to_string(records.size()) + " records. " + question,
        {}};
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string& name = records[i].name;
        settings.items.push_back(std::to_string(i + 1) + ". " +
                                 (name.empty() ? "(no name)" : name) + ", " +
                                 std::to_string(records[i].length) + " bases");
    }
    return settings;
}

}  // namespace tessaly::ui
