// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/locate_settings_lines.h"

#include <vector>

#include "domain/percentage_text.h"
#include "files/path_names.h"

namespace tessaly::ui {

namespace {

std::string SoughtText(const LocateSettings& settings) {
    if (settings.HasInsert()) {
        return "insert " + FileNameOf(settings.insert.path);
    }
    const std::string kind = settings.change == SoughtChange::Insertion ? "insertion" : "deletion";
    if (settings.length) {
        return kind + " of " + std::to_string(*settings.length) + " bp";
    }
    return kind + "s only";
}

}  // namespace

std::string InsertName(const LocateInsert& insert) {
    std::string name = FileNameOf(insert.path);
    if (insert.recordCount > 1) {
        name += ", record " + std::to_string(insert.record) + " of " +
                std::to_string(insert.recordCount);
        if (!insert.recordName.empty()) {
            name += " (" + insert.recordName + ")";
        }
    }
    return name + ", " + std::to_string(insert.letters.size()) + " bp";
}

std::string InsertLine(const LocateSettings& settings) {
    return "Insert: " + (settings.HasInsert() ? InsertName(settings.insert) : std::string("none"));
}

std::string SettingsLine(const LocateSettings& settings) {
    const BandReading usual;
    std::vector<std::string> parts;
    if (settings.reading.toleranceMillipercent != usual.toleranceMillipercent) {
        parts.push_back("tolerance " + PercentText(settings.reading.toleranceMillipercent) + " %");
    }
    if (settings.reading.smallest != usual.smallest) {
        parts.push_back("smallest band " + std::to_string(settings.reading.smallest) + " bp");
    }
    if (settings.HasInsert() || settings.change != SoughtChange::Any) {
        parts.push_back(SoughtText(settings));
    }
    std::string line;
    for (const std::string& part : parts) {
        line += (line.empty() ? "Locate: " : ", ") + part;
    }
    return line;
}

}  // namespace tessaly::ui
