// SPDX-License-Identifier: GPL-3.0-or-later
// The records are split by SeqAn3's readers. This file alone includes
// SeqAn3, which takes long to compile.
#include <algorithm>
#include <seqan3/io/sequence_file/input.hpp>
#include <streambuf>

#include "domain/parse_error.h"
#include "files/record_splitter.h"

namespace tessaly {

namespace {

// Letters read as plain characters: SeqAn3's nucleotide alphabets stop the
// whole file at the first unexpected letter, while the loader refuses only
// the record it takes, naming the letter's position.
struct PlainLetterTraits : seqan3::sequence_file_input_default_traits_dna {
    using sequence_alphabet = char;
    using sequence_legal_alphabet = char;
    template <typename Alphabet>
    using sequence_container = std::basic_string<Alphabet>;
    using id_alphabet = char;
    template <typename Alphabet>
    using id_container = std::basic_string<Alphabet>;
};

using RecordInput = seqan3::sequence_file_input<
    PlainLetterTraits, seqan3::fields<seqan3::field::id, seqan3::field::seq>,
    seqan3::type_list<seqan3::format_fasta, seqan3::format_genbank, seqan3::format_embl>>;

// A read-only stream buffer over text in memory that tells how far its
// reader has come.
class TextBuffer : public std::streambuf {
  public:
    explicit TextBuffer(std::string& text) {
        setg(text.data(), text.data(), text.data() + text.size());
    }
    std::size_t Consumed() const { return static_cast<std::size_t>(gptr() - eback()); }
};

RecordInput OpenInput(std::istream& in, SequenceFormat format) {
    switch (format) {
        case SequenceFormat::GenBank:
            return RecordInput{in, seqan3::format_genbank{}};
        case SequenceFormat::Embl:
            return RecordInput{in, seqan3::format_embl{}};
        default:
            return RecordInput{in, seqan3::format_fasta{}};
    }
}

// The line a reader stopped on: the first one at or after `consumed` that
// holds more than a record's end mark ("//") or blanks.
std::size_t LineAt(const std::string& text, std::size_t consumed) {
    std::size_t at = std::min(consumed, text.size());
    while (at < text.size() && (text[at] == '/' || text[at] == ' ' || text[at] == '\n')) {
        ++at;
    }
    if (at == text.size() && at > 0) {
        --at;  // the text ended too early: its last line
    }
    return static_cast<std::size_t>(std::count(text.begin(), text.begin() + at, '\n')) + 1;
}

// CR LF becomes LF: SeqAn3's EMBL reader takes the CR of a record's "//"
// line for its end and the LF for the start of another record.
void ToLineFeeds(std::string& text) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' || i + 1 == text.size() || text[i + 1] != '\n') {
            text[kept++] = text[i];
        }
    }
    text.resize(kept);
}

}  // namespace

bool ReadsRecordFormats() {
    return true;
}

std::vector<RecordText> SplitRecords(std::string text, SequenceFormat format,
                                     const std::string& name) {
    ToLineFeeds(text);
    TextBuffer buffer(text);
    std::istream in(&buffer);
    std::vector<RecordText> records;
    try {
        RecordInput input = OpenInput(in, format);
        input.options.embl_genbank_complete_header = true;
        for (auto& record : input) {
            records.push_back({std::move(record.id()), std::move(record.sequence())});
        }
    } catch (const std::exception& error) {
        throw InvalidLineError(name, LineAt(text, buffer.Consumed()), FormatName(format),
                               error.what());
    }
    return records;
}

}  // namespace tessaly
