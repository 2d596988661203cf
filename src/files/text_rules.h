// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// How the readers cut text into lines, trim it and take its fields.
//
// Three line rules stand side by side, each kept for the files that have
// always been read by it:
//
//   The written rule (LineReader), for the files the tool writes itself and
//   reads back: the enzyme lists and the conditions files. CR ends a line
//   and takes one LF right after it along; a lone LF is an ordinary
//   character, so a file of LF-ended lines reads as one line; byte 26 or the
//   physical end ends the file; the last line needs no end; a line has no
//   length limit.
//
//   The record rule (RecordLines), for the headers of FASTA, GenBank and
//   EMBL records, which come from other programs: LF ends a line, and a CR
//   at a line's end (before its LF, or closing the text) goes with the end;
//   any other CR is an ordinary character, and so is byte 26. (The record
//   splitter hands SeqAn3 the file with each CR LF made LF, to the same
//   end.)
//
//   The catalogue rule (CatalogueLines), for REBASE downloads, which have
//   come with every kind of line end: LF, CR LF and a lone CR each end a
//   line, and byte 26 ends the text, as in the tool's own files.
//
// In the record and catalogue rules the last line needs no end, a text that
// ends with a line end has no empty line after it, and the empty text has no
// lines.

// Reads lines by the written rule. Reading at the end gives the empty text.
class LineReader {
  public:
    explicit LineReader(std::istream& in) : source_(*in.rdbuf()) {}

    bool AtEnd();
    std::string ReadLine();

  private:
    std::streambuf& source_;
    bool ended_ = false;
};

// The lines of `text` by the record rule, without their ends.
std::vector<std::string_view> RecordLines(std::string_view text);

// The lines of `text` by the catalogue rule, without their ends.
std::vector<std::string_view> CatalogueLines(std::string_view text);

// The blanks of the C locale: space, tab, vertical tab, form feed, CR and LF.
inline constexpr std::string_view kBlanks = " \t\v\f\r\n";

// The text without the `blanks` at its front and back.
std::string_view Trimmed(std::string_view text, std::string_view blanks = kBlanks);

// Takes the next field off the front of `text`: everything before the first
// of the `separators`, which is taken off with it. Once the text is used up
// every further call gives the empty text.
std::string_view NextField(std::string_view& text, std::string_view separators = "\t");

// Whether the empty fields between neighbouring separators, and before the
// first and after the last, count.
enum class EmptyFields { Kept, Dropped };

// The fields of `text` as NextField takes them. Kept: n separators make n + 1
// fields, and the empty text is one empty field. Dropped: only the fields
// that hold something, so a run of separators separates like one.
std::vector<std::string_view> SplitFields(std::string_view text, std::string_view separators,
                                          EmptyFields empty);

}  // namespace tessaly
