// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "domain/sequence_record.h"
#include "files/sequence_formats.h"

namespace tessaly {

// What a record's header text (everything before its sequence: a FASTA
// title, a GenBank record up to ORIGIN, an EMBL entry up to SQ) says of it.
// Its lines are cut by the record rule of files/text_rules.h: LF or CR LF.

// The record's name: the FASTA title's first word, the GenBank LOCUS name,
// the EMBL ID's first field; empty when the header has none.
std::string RecordName(std::string_view header, SequenceFormat format);

// "circular" or "linear" on the GenBank LOCUS line or among the EMBL ID
// line's fields, in any letter case; Unstated for FASTA and when neither is
// there.
Topology RecordTopology(std::string_view header, SequenceFormat format);

// The features of a GenBank FEATURES table or of EMBL's FT lines, in file
// order, their stretches read from the location on a molecule of `length`
// positions (a stretch a..b with a > b runs across the origin). Parts on
// other records (ACC:1..5) are left out; a location that cannot be read
// gives no stretch, and the feature is kept for its name.
std::vector<Feature> RecordFeatures(std::string_view header, SequenceFormat format, int32_t length);

// The stretches of one location ("complement(join(18..20,1..3))").
RegionList LocationSpans(std::string_view location, int32_t length);

}  // namespace tessaly
