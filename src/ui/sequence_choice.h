// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "files/sequence_file.h"
#include "ui/user_dialogs.h"

namespace tessaly::ui {

// Choosing a sequence file and its record, as the main window's Change and
// the map window's Insert... both do: the file dialog's filter, and the
// list that asks which record of a file of several to take.
inline constexpr const char* kSequenceFilter =
    "Sequences|*.SEQ|GenBank|*.gb;*.gbk;*.genbank;*.gbff|FASTA|*.fa;*.fasta;*.fna;*.fas;*.ffn|"
    "EMBL|*.embl;*.emb|All files|*";

// "PLASMIDS.gb holds 3 records. Load which one?", each record a line "2.
// pUC19, 2686 bases"; `question` ends the prompt.
ItemChoiceSettings RecordChoice(const std::string& path, const std::vector<RecordSummary>& records,
                                const std::string& question);

}  // namespace tessaly::ui
