// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/sequence_options.h"

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>

#include "cli/terminal_progress.h"
#include "cli/usage_error.h"
#include "domain/error.h"
#include "files/sequence_file.h"

namespace tessaly {

namespace {

std::optional<std::size_t> RecordNumber(const CommandArguments& parsed) {
    const auto text = parsed.Option("--record");
    if (!text) {
        return std::nullopt;
    }
    std::size_t number = 0;
    for (const char c : *text) {
        if (c < '0' || c > '9' || number > 1'000'000'000) {
            number = 0;
            break;
        }
        number = number * 10 + static_cast<std::size_t>(c - '0');
    }
    if (text->empty() || number == 0) {
        throw UsageError("--record takes a record number from 1 up, not '" + *text + "'");
    }
    return number;
}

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

}  // namespace

std::set<std::string> SequenceFlags(bool searchesSites) {
    std::set<std::string> flags{"--linear", "--circular"};
    if (searchesSites) {
        flags.insert("--both-strands");
    }
    return flags;
}

std::set<std::string> Joined(std::set<std::string> options, const std::set<std::string>& more) {
    options.insert(more.begin(), more.end());
    return options;
}

CommandSequence LoadCommandSequence(const CommandArguments& parsed, const std::string& path) {
    if (parsed.Flag("--linear") && parsed.Flag("--circular")) {
        throw UsageError("--linear and --circular exclude each other");
    }
    const std::optional<std::size_t> wanted = RecordNumber(parsed);
    CommandSequence loaded;
    const auto progress = ProgressForTerminal();
    LoadSequenceFile(
        path, [&](const std::vector<RecordSummary>&) { return wanted.value_or(1) - 1; },
        loaded.bases, loaded.facts, *progress);
    if (wanted && *wanted > loaded.facts.recordCount) {
        throw Error("Cannot read file " + path + ": it holds 1 record, not " +
                    std::to_string(*wanted));
    }
    if (loaded.facts.recordCount > 1) {
        SayWhichRecord(path, loaded.facts, loaded.bases.size());
    }
    loaded.digest.linear = IsLinear(parsed, loaded.facts);
    loaded.digest.bothStrands = parsed.Flag("--both-strands");
    return loaded;
}

}  // namespace tessaly
