// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/sequence_file.h"

#include "domain/parse_error.h"
#include "files/record_header.h"
#include "files/sequence_loader.h"

namespace tessaly {

namespace {

char UpperBase(char letter) {
    switch (letter) {
        case 'A':
        case 'a':
            return 'A';
        case 'C':
        case 'c':
            return 'C';
        case 'G':
        case 'g':
            return 'G';
        case 'T':
        case 't':
            return 'T';
        default:
            return 0;
    }
}

// The letters upper-cased; a letter other than A, C, G or T would shift
// every later position against the file's own coordinates if dropped, so
// it is refused.
Sequence CheckedLetters(const RecordText& record, std::size_t number, const std::string& name) {
    if (record.letters.size() > static_cast<std::size_t>(INT32_MAX)) {
        throw RecordTooLongError(name, number);
    }
    Sequence letters(record.letters.size(), 'A');
    for (std::size_t i = 0; i < record.letters.size(); ++i) {
        const char base = UpperBase(record.letters[i]);
        if (base == 0) {
            throw UnmappableLetterError(name, number, i + 1, record.letters[i]);
        }
        letters[i] = base;
    }
    return letters;
}

std::vector<RecordSummary> SummariesOf(const std::vector<RecordText>& records,
                                       SequenceFormat format) {
    std::vector<RecordSummary> summaries;
    summaries.reserve(records.size());
    for (const RecordText& record : records) {
        summaries.push_back({RecordName(record.header, format), record.letters.size()});
    }
    return summaries;
}

// Splits the text of a record file and takes the record `choose` picks.
bool TakeChosenRecord(std::string text, SequenceFormat format, const std::string& name,
                      const RecordChooser& choose, Sequence& result, SequenceFacts& facts,
                      const LoadWork& work) {
    try {
        std::vector<RecordText> records;
        work([&] { records = SplitRecords(std::move(text), format, name); });
        if (records.empty()) {
            throw NoRecordError(name, FormatName(format));
        }
        std::size_t index = 0;
        if (records.size() > 1) {
            const std::optional<std::size_t> chosen = choose(SummariesOf(records, format));
            if (!chosen) {
                return false;
            }
            index = *chosen;
        }
        Sequence letters;
        SequenceFacts taken;
        work([&] { TakeRecord(records, index, format, name, letters, taken); });
        result = std::move(letters);
        facts = std::move(taken);
        return true;
    } catch (...) {
        result = Sequence();
        facts = SequenceFacts();
        throw;
    }
}

}  // namespace

void TakeRecord(const std::vector<RecordText>& records, std::size_t index, SequenceFormat format,
                const std::string& name, Sequence& result, SequenceFacts& facts) {
    if (index >= records.size()) {
        throw MissingRecordError(name, records.size(), index + 1);
    }
    const RecordText& record = records[index];
    Sequence letters = CheckedLetters(record, index + 1, name);
    const auto length = static_cast<int32_t>(letters.size());
    SequenceFacts taken;
    taken.topology = RecordTopology(record.header, format);
    taken.features = RecordFeatures(record.header, format, length);
    taken.recordName = RecordName(record.header, format);
    taken.recordNumber = index + 1;
    taken.recordCount = records.size();
    result = std::move(letters);
    facts = std::move(taken);
}

bool LoadSequenceFile(const std::string& path, const RecordChooser& choose, Sequence& result,
                      SequenceFacts& facts, ProgressSink& progress, const LoadWork& work) {
    return LoadSequenceFile(path, FormatOfPath(path), choose, result, facts, progress, work);
}

bool LoadSequenceFile(const std::string& path, SequenceFormat format, const RecordChooser& choose,
                      Sequence& result, SequenceFacts& facts, ProgressSink& progress,
                      const LoadWork& work) {
    if (format == SequenceFormat::Raw) {
        facts = SequenceFacts();
        LoadSequence(path, result, progress);
        return true;
    }
    std::string text;
    try {
        LoadFileText(path, text, progress);
    } catch (...) {
        result = Sequence();
        facts = SequenceFacts();
        throw;
    }
    return TakeChosenRecord(std::move(text), format, path, choose, result, facts, work);
}

bool LoadSequenceStream(std::istream& in, const std::string& name, SequenceFormat format,
                        const RecordChooser& choose, Sequence& result, SequenceFacts& facts,
                        ProgressSink& progress) {
    if (format == SequenceFormat::Raw) {
        facts = SequenceFacts();
        LoadSequence(in, name, result, progress);
        return true;
    }
    std::string text;
    try {
        LoadStreamText(in, name, text, progress);
    } catch (...) {
        result = Sequence();
        facts = SequenceFacts();
        throw;
    }
    return TakeChosenRecord(std::move(text), format, name, choose, result, facts, RunHere);
}

}  // namespace tessaly
