// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace tessaly {

// How a sequence file is read: raw files take every A, C, G and T byte;
// the record formats take only each record's sequence.
enum class SequenceFormat { Raw, Fasta, GenBank, Embl };

// The format a file's name ends in, in any letter case: .fa, .fasta, .fna,
// .fas or .ffn for FASTA, .gb, .gbk, .genbank or .gbff for GenBank, .embl
// or .emb for EMBL; every other name, *.SEQ included, is raw.
SequenceFormat FormatOfPath(const std::string& path);

// The format's name as messages give it.
const char* FormatName(SequenceFormat format);

}  // namespace tessaly
