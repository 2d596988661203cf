// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "domain/progress_sink.h"
#include "domain/sequence.h"

namespace tessaly {

// Bytes asked for in each read; also the divisor of the progress maximum.
inline constexpr uint16_t kChunkSize = 65535;

// Positions are signed 32-bit, so a file of 2^31 bytes or more is refused.
inline constexpr int64_t kLargestSequenceFile = INT32_MAX;

// Replaces `result` with the letters A, C, G and T (either case, upper-cased)
// of the file at `path`, in file order, dropping every other byte. Reports
// one step per chunk. On any failure `result` is left empty, the file is
// closed, Finish has been called, and the error is thrown: "Cannot open file
// <path>" when it cannot be opened, the file error when a read fails.
// POSIX has no share modes: the file is opened read-only, others may still
// open it meanwhile.
void LoadSequence(const std::string& path, Sequence& result, ProgressSink& progress);

// Replaces `text` with every byte of the file at `path`, with the progress,
// errors and size limit of the load above. Record formats are read whole
// before they are taken apart.
void LoadFileText(const std::string& path, std::string& text, ProgressSink& progress);

// Replaces `text` with every byte of `in` from where it stands to its end,
// `name` standing for the file in messages, one progress step per chunk
// (and a maximum of 0: a pipe's size is not known ahead), with the size
// limit and its message of the path version. A failed read comes out as
// the stream's buffer threw it.
void LoadStreamText(std::istream& in, const std::string& name, std::string& text,
                    ProgressSink& progress);

// The same load from an open stream, read from where it stands to its end;
// `name` stands for the file in messages. Progress, letters, the size limit
// and its message are the path version's. The size comes from seeking the
// stream's buffer; one that cannot be sought gets a maximum of 0 and no
// room reserved ahead, and the limit is checked on the bytes as they come.
// A stream already failed (as a std::ifstream whose file could not be
// opened) is refused with "Cannot open file <name>". A read
// fails only when the stream's buffer throws, and that exception comes out
// as it was thrown; a buffer that reports a failure as its end (as
// std::filebuf does) cannot be told from one. While loading, the stream's
// exception mask is badbit alone; the caller's mask is restored afterwards.
void LoadSequence(std::istream& in, const std::string& name, Sequence& result,
                  ProgressSink& progress);

// The stream load in chunks of `chunkSize` bytes instead of kChunkSize: the
// same reads, steps, maximum (the size divided by the chunk size) and limit
// at another scale, so that the fuzz target crosses chunk boundaries at
// every alignment with inputs of a few bytes. The program itself loads
// only through the two versions above.
void LoadSequenceInChunks(std::istream& in, const std::string& name, Sequence& result,
                          ProgressSink& progress, std::size_t chunkSize);

}  // namespace tessaly
