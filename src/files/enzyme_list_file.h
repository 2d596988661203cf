// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <istream>
#include <string>

#include "domain/enzyme_entry.h"

namespace tessaly {

// Reads a catalogue of lines in pairs (by the written rule of
// files/text_rules.h), a name line then a site line, each
// pair one unchecked entry with sizes "0". The end is tested only after a
// whole pair, so an empty file gives one empty entry and an odd last line
// an entry with an empty site. If reading fails part of the way, `entries`
// holds the pairs completed before the failure and the error is rethrown.
void ReadEnzymes(std::istream& in, std::vector<EnzymeEntry>& entries);

// Replaces the chooser list with the catalogue at `path`. A file that
// cannot be opened leaves the list as it was.
void ReadEnzymeList(const std::string& path, ConditionsList& chooser);

}  // namespace tessaly
