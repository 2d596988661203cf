// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <set>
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

// The options of every command that loads a sequence: "--record N" and the
// flags "--linear" and "--circular", with "--both-strands" where the command
// searches sites.
inline const std::set<std::string> kSequenceValueOptions{"--record"};
std::set<std::string> SequenceFlags(bool searchesSites);

// Merges two option sets, for commands with options of their own.
std::set<std::string> Joined(std::set<std::string> options, const std::set<std::string>& more);

// Loads the sequence file at `path` as `parsed` asks: record N of a file of
// several (record 1 without --record), saying on standard error how many the
// file holds and which it took; the molecule linear with --linear, circular
// with --circular, otherwise as the record says (circular when it says
// nothing). Throws UsageError for --linear with --circular and for a record
// number that is not a positive whole number, Error for one past the file's.
CommandSequence LoadCommandSequence(const CommandArguments& parsed, const std::string& path);

}  // namespace tessaly
