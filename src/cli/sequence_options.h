// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "cli/command_arguments.h"
#include "domain/digest_options.h"
#include "domain/sequence.h"
#include "domain/sequence_record.h"

namespace tessaly {

// What a command loaded: the letters, what the file says of them, and the
// digest the command's options and the record's topology ask for.
struct CommandSequence {
    Sequence bases;
    SequenceFacts facts;
    DigestOptions digest;
};

// The name standard input goes by in messages.
inline constexpr const char* kStandardInputName = "standard input";

// Loads the sequence file at `path` ("-": standard input) as `parsed` asks:
// in the format --format names (otherwise the file's name says; standard
// input is raw), record N of a file of several (record 1 without --record),
// saying on standard error how many the file holds and which it took; the
// molecule linear with --linear, circular with --circular, otherwise as the
// record says (circular when it says nothing). Throws UsageError for
// --linear with --circular, Error for a record past the file's.
CommandSequence LoadCommandSequence(const CommandArguments& parsed, const std::string& path);

// The letters of a known insert from `path`, any file the tool reads (its
// format told by its name), record N of several with --insert-record N.
// Throws Error for a file of no bases.
std::string LoadCommandInsert(const CommandArguments& parsed, const std::string& path);

}  // namespace tessaly
