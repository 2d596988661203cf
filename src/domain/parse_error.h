// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "domain/error.h"

namespace tessaly {

// Where in a file its reading stopped; 0 where no line, record or position
// can be told. Lines, records and positions count from 1.
struct TextPlace {
    std::size_t line = 0;
    std::size_t record = 0;
    std::size_t position = 0;
};

// A file that could be read but whose content cannot be taken as what it
// should hold. The message names the file itself ("Cannot read file X:
// ..."), so a front end shows it as it is; the file and the place are kept
// for callers and tests.
class ParseError : public Error {
  public:
    ParseError(const std::string& message, std::string path, TextPlace place = {});
    const std::string& Path() const { return path_; }
    std::size_t Line() const { return place_.line; }
    std::size_t Record() const { return place_.record; }
    std::size_t Position() const { return place_.position; }

  private:
    std::string path_;
    TextPlace place_;
};

// The errors of the sequence files and the catalogues, each text made here
// alone. `formatName` is a record format's name as the user reads it
// ("FASTA", "GenBank", "EMBL").

// "Cannot read file P: line L is not valid F (M)", M the record reader's own
// message.
ParseError InvalidLineError(const std::string& path, std::size_t line, std::string_view formatName,
                            std::string_view readerMessage);

// "Cannot read file P: record R has 'n' at position I; only A, C, G and T
// can be mapped"; a byte that does not print shows as "byte 0x0A".
ParseError UnmappableLetterError(const std::string& path, std::size_t record, std::size_t position,
                                 char letter);

// "Cannot read file P: record R is too long to map".
ParseError RecordTooLongError(const std::string& path, std::size_t record);

// "Cannot read file P: it holds N record(s), not W", W the record asked for,
// which is the error's Record().
ParseError MissingRecordError(const std::string& path, std::size_t count, std::size_t wanted);

// "Cannot read file P: it holds no F record".
ParseError NoRecordError(const std::string& path, std::string_view formatName);

// "Cannot read file P: a sequence file must be smaller than 2147483648 bytes".
ParseError SequenceTooLargeError(const std::string& path);

// "Cannot read file P: this build of Tessaly reads no F files (build it with
// g++ to read them)".
ParseError FormatNotBuiltError(const std::string& path, std::string_view formatName);

// "Cannot tell the format of catalogue P".
ParseError UnknownCatalogueError(const std::string& path);

// The sequence loader's own failures to open and to read, as its written
// texts give them: "Cannot open file P" and "Cannot read file P".
Error SequenceOpenError(const std::string& path);
Error SequenceReadError(const std::string& path);

// The errors of an observed-bands file, found when its bands are given to
// the checked entries.

// "Cannot read file P: line L names 'N', which is no checked entry".
ParseError UnknownBandEntryError(const std::string& path, std::size_t line, std::string_view name);

// "Cannot read file P: line L: M", M the size rule's message.
ParseError BandSizeError(const std::string& path, std::size_t line, std::string_view message);

}  // namespace tessaly
