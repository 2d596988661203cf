// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "ui/locate_settings.h"

namespace tessaly::ui {

// The insert as the window names it: "TN5.fasta, 1221 bp", or with a record
// of several "VECTORS.gb, record 2 of 3 (pUC19), 2686 bp".
std::string InsertName(const LocateInsert& insert);

// The map window's line of the insert in force: "Insert: TN5.fasta, 1221
// bp", or "Insert: none".
std::string InsertLine(const LocateSettings& settings);

// What differs from a Locate with no settings given, for the line under
// the gel: "Locate: tolerance 5 %, smallest band 50 bp, insert TN5.fasta";
// empty when nothing does.
std::string SettingsLine(const LocateSettings& settings);

}  // namespace tessaly::ui
