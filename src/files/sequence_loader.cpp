// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/sequence_loader.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <ios>
#include <istream>
#include <streambuf>
#include <utility>
#include <vector>

#include "analysis/letter_filter.h"
#include "domain/error.h"
#include "domain/parse_error.h"
#include "files/file_errors.h"
#include "files/file_streams.h"

namespace tessaly {

namespace {

class FinishOnExit {
  public:
    explicit FinishOnExit(ProgressSink& progress) : progress_(progress) {}
    ~FinishOnExit() { progress_.Finish(); }
    FinishOnExit(const FinishOnExit&) = delete;
    FinishOnExit& operator=(const FinishOnExit&) = delete;

  private:
    ProgressSink& progress_;
};

FileDescriptor OpenSequenceFile(const std::string& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC), path, FileOperation::Read);
    struct stat info {};
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || S_ISDIR(info.st_mode)) {
        throw SequenceOpenError(path);
    }
    return file;
}

int64_t SizeOf(const FileDescriptor& file) {
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        throw IoError(errno, file.Path(), file.Operation());
    }
    return static_cast<int64_t>(info.st_size);
}

// Gives `result` room for the whole file before the first letter arrives,
// so that appending never reallocates. A large sequence asks for huge pages
// first: the kernel then clears and maps it in 2 MB steps instead of 4 kB
// ones, a good part of the cost of a big load.
void ReserveForLetters(Sequence& result, std::size_t size) {
    constexpr std::size_t kHugePage = std::size_t{2} << 20;
    result.reserve(size);
    if (size >= 2 * kHugePage) {
        const auto from = reinterpret_cast<uintptr_t>(result.data());
        const uintptr_t first = (from + kHugePage - 1) & ~(kHugePage - 1);
        const uintptr_t last = (from + size) & ~(kHugePage - 1);
        if (last > first) {
            // NOLINTNEXTLINE(performance-no-int-to-ptr): madvise needs a page-rounded address
            ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
        }
    }
}

// What a stream holds from its position on, when its buffer cannot say.
constexpr int64_t kUnknownSize = -1;

// The bytes from the stream's position to its end, found by seeking its
// buffer (not the stream, whose state a failed seek would change), or
// kUnknownSize when the buffer cannot seek. The position is kept.
int64_t RemainingSize(std::istream& in, const std::string& name) {
    constexpr auto kIn = std::ios_base::in;
    const std::streambuf::pos_type failed(std::streambuf::off_type(-1));
    std::streambuf& buffer = *in.rdbuf();
    const std::streambuf::pos_type here = buffer.pubseekoff(0, std::ios_base::cur, kIn);
    if (here == failed) {
        return kUnknownSize;
    }
    const std::streambuf::pos_type end = buffer.pubseekoff(0, std::ios_base::end, kIn);
    if (end == failed) {
        return kUnknownSize;
    }
    if (buffer.pubseekpos(here, kIn) != here) {
        throw SequenceReadError(name);
    }
    const std::streamoff size = end - here;
    return size >= 0 ? static_cast<int64_t>(size) : kUnknownSize;
}

std::size_t ReadUpTo(std::istream& in, char* data, std::size_t count) {
    in.read(data, static_cast<std::streamsize>(count));
    return static_cast<std::size_t>(in.gcount());
}

// The bytes of one chunk and their letters. Each chunk is filtered into a
// small buffer that stays in the cache and then appended, so the
// sequence's memory is written once, not cleared first and written again.
// A stream known to be small starts with buffers of its size plus one byte
// instead of a whole chunk: a small load, the fuzz target's thousands a
// second above all, then does not clear and drop two fresh 64 KiB buffers
// each time (under the address sanitizer each is a page-faulting mapping).
// The extra byte shows the end in the first read; a stream that holds
// more than it said grows the buffers to a chunk, so chunks and steps stay
// exactly those of whole-chunk buffers.
class ChunkBuffers {
  public:
    ChunkBuffers(int64_t expected, std::size_t chunkSize)
        : chunkSize_(chunkSize),
          capacity_(static_cast<std::size_t>(
              std::min<int64_t>(expected + 1, static_cast<int64_t>(chunkSize)))),
          bytes_(capacity_ + kLetterFilterSlack),
          letters_(capacity_ + kLetterFilterSlack) {}

    // Reads the next chunk: a chunk's bytes, fewer only at the stream's end.
    std::size_t Read(std::istream& in) {
        std::size_t n = ReadUpTo(in, bytes_.data(), capacity_);
        if (n == capacity_ && capacity_ < chunkSize_) {
            capacity_ = chunkSize_;
            bytes_.resize(capacity_ + kLetterFilterSlack);
            letters_.resize(capacity_ + kLetterFilterSlack);
            n += ReadUpTo(in, bytes_.data() + n, chunkSize_ - n);
        }
        return n;
    }

    // Filters the first `n` bytes read; returns how many letters they held.
    std::size_t KeepLettersOf(std::size_t n) {
        return KeepLetters(BestVectorLevel(), bytes_.data(), n, letters_.data());
    }

    const char* Letters() const { return letters_.data(); }

  private:
    std::size_t chunkSize_;
    std::size_t capacity_;
    std::vector<char> bytes_;
    std::vector<char> letters_;
};

// Reads `in` to its end into `result`, one progress step per chunk.
// `size` is what the stream holds, or kUnknownSize.
void ReadLetters(std::istream& in, int64_t size, const std::string& name, Sequence& result,
                 ProgressSink& progress, std::size_t chunkSize) {
    const bool sized = size != kUnknownSize;
    if (size > kLargestSequenceFile) {
        throw SequenceTooLargeError(name);
    }
    progress.SetMaximum(sized ? static_cast<int32_t>(size / static_cast<int64_t>(chunkSize)) : 0);
    if (sized) {
        ReserveForLetters(result, static_cast<std::size_t>(size));
    }
    ChunkBuffers buffers(sized ? size : static_cast<int64_t>(chunkSize), chunkSize);
    uint64_t bytesRead = 0;
    std::size_t n = 0;
    do {
        progress.PumpEvents();
        progress.Step();
        n = buffers.Read(in);
        bytesRead += n;
        const std::size_t kept = buffers.KeepLettersOf(n);
        // A file that grew since its size was taken may pass the limit on
        // its letters; a stream of unknown size is held to it on its bytes.
        const uint64_t counted = sized ? result.size() + kept : bytesRead;
        if (counted > static_cast<uint64_t>(kLargestSequenceFile)) {
            throw SequenceTooLargeError(name);
        }
        result.append(buffers.Letters(), kept);
    } while (n == chunkSize);
}

// Start, the body, and Finish on every path; on any failure `result` is
// left empty and the error goes on.
template <typename Body>
void LoadWithProgress(Sequence& result, ProgressSink& progress, const Body& body) {
    progress.Start();
    FinishOnExit finish(progress);
    result = Sequence();
    try {
        body();
    } catch (...) {
        result = Sequence();
        throw;
    }
}

// Sets a stream's exception mask to badbit alone while it lives. An
// exception of the stream's buffer then leaves read() as it was thrown
// (libstdc++ rethrows it when badbit is in the mask) instead of passing for
// a short read, and the end of the stream raises nothing.
class BadBitOnly {
  public:
    explicit BadBitOnly(std::istream& in) : in_(in), saved_(in.exceptions()) {
        in.exceptions(std::ios_base::badbit);
    }
    ~BadBitOnly() {
        try {
            in_.exceptions(saved_);
        } catch (const std::ios_base::failure&) {
            // The caller's mask may hold eofbit or failbit, which reading
            // to the end sets. The mask is back all the same, and reaching
            // the end is no failure of the load.
        }
    }
    BadBitOnly(const BadBitOnly&) = delete;
    BadBitOnly& operator=(const BadBitOnly&) = delete;

  private:
    std::istream& in_;
    std::ios_base::iostate saved_;
};

// Appends what `read` hands over, a chunk at a time, until a chunk comes
// back short; each chunk lets the window repaint and moves the gauge on. A
// text that would pass the largest sequence file is refused as it grows.
template <typename Read>
void AppendChunks(const Read& read, const std::string& name, std::string& text,
                  ProgressSink& progress) {
    std::vector<char> chunk(kChunkSize);
    std::size_t n = 0;
    do {
        progress.PumpEvents();
        progress.Step();
        n = read(chunk.data(), chunk.size());
        if (text.size() + n > static_cast<std::size_t>(kLargestSequenceFile)) {
            throw SequenceTooLargeError(name);
        }
        text.append(chunk.data(), n);
    } while (n == chunk.size());
}

}  // namespace

void LoadSequence(const std::string& path, Sequence& result, ProgressSink& progress) {
    LoadWithProgress(result, progress, [&] {
        FileDescriptor file = OpenSequenceFile(path);
        const int64_t size = SizeOf(file);
        FileReadBuffer buffer(std::move(file));
        std::istream in(&buffer);
        in.exceptions(std::ios_base::badbit);
        ReadLetters(in, size, path, result, progress, kChunkSize);
        buffer.Close();
    });
}

void LoadFileText(const std::string& path, std::string& text, ProgressSink& progress) {
    LoadWithProgress(text, progress, [&] {
        FileDescriptor file = OpenSequenceFile(path);
        const int64_t size = SizeOf(file);
        if (size > kLargestSequenceFile) {
            throw SequenceTooLargeError(path);
        }
        progress.SetMaximum(static_cast<int32_t>(size / static_cast<int64_t>(kChunkSize)));
        text.reserve(static_cast<std::size_t>(size));
        AppendChunks([&](char* into, std::size_t size) { return ReadFully(file, into, size); },
                     path, text, progress);
        file.Close();
    });
}

void LoadSequence(std::istream& in, const std::string& name, Sequence& result,
                  ProgressSink& progress) {
    LoadSequenceInChunks(in, name, result, progress, kChunkSize);
}

void LoadSequenceInChunks(std::istream& in, const std::string& name, Sequence& result,
                          ProgressSink& progress, std::size_t chunkSize) {
    assert(chunkSize > 0 && chunkSize <= kChunkSize);
    LoadWithProgress(result, progress, [&] {
        // A stream that failed before the load, as a std::ifstream whose
        // file could not be opened has, is refused as that file would be.
        if (in.fail()) {
            throw SequenceOpenError(name);
        }
        const BadBitOnly mask(in);
        ReadLetters(in, RemainingSize(in, name), name, result, progress, chunkSize);
    });
}

void LoadStreamText(std::istream& in, const std::string& name, std::string& text,
                    ProgressSink& progress) {
    LoadWithProgress(text, progress, [&] {
        const BadBitOnly mask(in);
        progress.SetMaximum(0);
        AppendChunks([&](char* into, std::size_t size) { return ReadUpTo(in, into, size); }, name,
                     text, progress);
    });
}

}  // namespace tessaly
