// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "files/sequence_formats.h"

namespace tessaly {

// One record of a FASTA, GenBank or EMBL file as it stands in the file: its
// header text and its sequence letters, whatever they are (whitespace and
// GenBank's and EMBL's position numbers left out).
struct RecordText {
    std::string header;
    std::string letters;
};

// Whether this build reads the record formats at all.
bool ReadsRecordFormats();

// The records of `text`, a whole file in `format` (not Raw), whose line
// ends may be LF or CR LF. A text that is not valid in its format is
// refused with an error naming `name` and the line where reading stopped.
std::vector<RecordText> SplitRecords(std::string text, SequenceFormat format,
                                     const std::string& name);

}  // namespace tessaly
