#pragma once

#include <cstdint>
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

}  // namespace tessaly
