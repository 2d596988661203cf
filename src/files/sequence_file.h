// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "domain/progress_sink.h"
#include "domain/sequence.h"
#include "domain/sequence_record.h"
#include "files/record_splitter.h"
#include "files/sequence_formats.h"

namespace tessaly {

// One record of a file, as a chooser lists it.
struct RecordSummary {
    std::string name;
    std::size_t length = 0;
};

// Picks the record to take (0-based) among those of a file with several,
// or none to take nothing.
using RecordChooser =
    std::function<std::optional<std::size_t>(const std::vector<RecordSummary>& records)>;

// Runs a part of a load that takes a while, somewhere it may: a window hands
// it to a worker thread so that it keeps drawing itself. It must return
// once the part has ended and throw what it threw.
using LoadWork = std::function<void(const std::function<void()>& part)>;

// Runs the part where it is asked for.
inline void RunHere(const std::function<void()>& part) {
    part();
}

// Loads the sequence of the file at `path` in the format its name gives
// (see FormatOfPath). A raw file is read exactly as LoadSequence reads it,
// and its facts are the defaults. A record file is read whole, with the same
// progress, and split into records; with several, `choose` picks one (a
// file of one takes it without asking). Its letters must all be A, C, G or
// T (either case, upper-cased); any other is refused with an error naming
// the file, the record, the letter and its position.
// Returns false, leaving `result` and `facts` as they were, when the chooser
// picks none; on any failure `result` is emptied and the error thrown.
// The splitting of a record file and the taking of its record run through
// `work`; they touch neither `result` nor `facts`, which are set after.
bool LoadSequenceFile(const std::string& path, const RecordChooser& choose, Sequence& result,
                      SequenceFacts& facts, ProgressSink& progress, const LoadWork& work = RunHere);

// The same load in `format`, whatever the name says.
bool LoadSequenceFile(const std::string& path, SequenceFormat format, const RecordChooser& choose,
                      Sequence& result, SequenceFacts& facts, ProgressSink& progress,
                      const LoadWork& work = RunHere);

// Loads a sequence from `in`, read to its end, in `format`, as the path
// version loads a file in that format; `name` stands for the file in
// messages.
bool LoadSequenceStream(std::istream& in, const std::string& name, SequenceFormat format,
                        const RecordChooser& choose, Sequence& result, SequenceFacts& facts,
                        ProgressSink& progress);

// Takes record `index` (0-based) of `records`, read from the file `name` in
// `format`: checks and upper-cases its letters and reads its facts.
void TakeRecord(const std::vector<RecordText>& records, std::size_t index, SequenceFormat format,
                const std::string& name, Sequence& result, SequenceFacts& facts);

}  // namespace tessaly
