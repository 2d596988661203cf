// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "analysis/empty_map.h"
#include "domain/enzyme_entry.h"
#include "domain/sequence_record.h"

namespace tessaly {

// Why a Build Map gave no region, naming the entry: "EcoRI has no site in
// the sequence", "No fragment of AvaI lies strictly between 0 and 0", "A
// site written in lower case matches nothing: tttaaa", "No fragment of AvaI
// that passes its window meets the map of the entries before it".
std::string EmptyMapLine(const EnzymeEntry& entry, EmptyMapCause::Kind kind);

// What is loaded, for the main window: "PBAD30.SEQ: 4923 bp, circular", or
// with a record of several "VECTORS.gb, record 2 of 3 (pUC19): 2686 bp,
// circular"; "No sequence loaded" before a load and after a failed one.
std::string LoadedSequenceLine(const std::string& fileName, const SequenceFacts& facts,
                               int64_t length, bool linear);

}  // namespace tessaly
