// SPDX-License-Identifier: GPL-3.0-or-later
// Builds whose compiler cannot compile SeqAn3 read raw files only.
#include "domain/parse_error.h"
#include "files/record_splitter.h"

namespace tessaly {

bool ReadsRecordFormats() {
    return false;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the signature of the SeqAn3 splitter
std::vector<RecordText> SplitRecords(std::string /*text*/, SequenceFormat format,
                                     const std::string& name) {
    throw FormatNotBuiltError(name, FormatName(format));
}

}  // namespace tessaly
