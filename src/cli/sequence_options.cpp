// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/sequence_options.h"

#include <unistd.h>

#include <cstdio>
#include <istream>
#include <memory>
#include <optional>
#include <utility>

#include "cli/option_values.h"
#include "cli/terminal_progress.h"
#include "cli/usage_error.h"
#include "domain/error.h"
#include "domain/parse_error.h"
#include "files/file_streams.h"
#include "files/sequence_file.h"

namespace tessaly {

namespace {

std::unique_ptr<ProgressSink> ProgressForTerminal() {
    if (::isatty(STDERR_FILENO) != 0) {
        return std::make_unique<TerminalProgressSink>(stderr);
    }
    return std::make_unique<NullProgressSink>();
}

void SayWhichRecord(const std::string& path, const SequenceFacts& facts, std::size_t length) {
    const std::string line = "File " + path + " holds " + std::to_string(facts.recordCount) +
                             " records; took record " + std::to_string(facts.recordNumber) +
                             (facts.recordName.empty() ? "" : ", " + facts.recordName) + " (" +
                             std::to_string(length) + " bases)\n";
    std::fputs(line.c_str(), stderr);
}

bool IsLinear(const CommandArguments& parsed, const SequenceFacts& facts) {
    if (parsed.Flag("--linear")) {
        return true;
    }
    if (parsed.Flag("--circular")) {
        return false;
    }
    return facts.topology == Topology::Linear;
}

// Loads `path` into `loaded`, taking record `index` of a file of several,
// in the format `format` names or the file's name says.
void LoadNamed(const std::optional<std::string>& format, const std::string& path, std::size_t index,
               CommandSequence& loaded) {
    const auto chooser = [index](const std::vector<RecordSummary>&) { return index; };
    const auto progress = ProgressForTerminal();
    if (path != "-") {
        LoadSequenceFile(path, format ? *ParseSequenceFormat(*format) : FormatOfPath(path), chooser,
                         loaded.bases, loaded.facts, *progress);
        return;
    }
    // Standard input is read through a descriptor of its own, so that the
    // program's stays open.
    FileDescriptor input(::dup(STDIN_FILENO), kStandardInputName, FileOperation::Read);
    if (input.Get() < 0) {
        throw Error(std::string("Cannot open file ") + kStandardInputName);
    }
    FileReadBuffer buffer(std::move(input));
    std::istream in(&buffer);
    LoadSequenceStream(in, kStandardInputName,
                       format ? *ParseSequenceFormat(*format) : SequenceFormat::Raw, chooser,
                       loaded.bases, loaded.facts, *progress);
}

// Record `wanted` of the file (the first without it), said on standard
// error when the file holds several.
void LoadRecord(const std::optional<std::string>& format, const std::string& path,
                std::optional<int32_t> wanted, CommandSequence& loaded) {
    const std::string name = path == "-" ? kStandardInputName : path;
    LoadNamed(format, path, static_cast<std::size_t>(wanted.value_or(1)) - 1, loaded);
    if (wanted && static_cast<std::size_t>(*wanted) > loaded.facts.recordCount) {
        throw MissingRecordError(name, loaded.facts.recordCount, static_cast<std::size_t>(*wanted));
    }
    if (loaded.facts.recordCount > 1) {
        SayWhichRecord(name, loaded.facts, loaded.bases.size());
    }
}

}  // namespace

std::string LoadCommandInsert(const CommandArguments& parsed, const std::string& path) {
    CommandSequence loaded;
    LoadRecord(std::nullopt, path, parsed.Number("--insert-record"), loaded);
    if (loaded.bases.empty()) {
        throw Error("The insert " + (path == "-" ? std::string(kStandardInputName) : path) +
                    " holds no bases");
    }
    return std::move(loaded.bases);
}

CommandSequence LoadCommandSequence(const CommandArguments& parsed, const std::string& path) {
    if (parsed.Flag("--linear") && parsed.Flag("--circular")) {
        throw UsageError("--linear and --circular exclude each other");
    }
    const std::optional<int32_t> wanted = parsed.Number("--record");
    CommandSequence loaded;
    LoadRecord(parsed.Option("--format"), path, wanted, loaded);
    loaded.digest.linear = IsLinear(parsed, loaded.facts);
    loaded.digest.bothStrands = parsed.Flag("--both-strands");
    return loaded;
}

}  // namespace tessaly
