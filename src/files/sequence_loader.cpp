#include "files/sequence_loader.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <vector>

#include "analysis/letter_filter.h"
#include "domain/error.h"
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
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || S_ISDIR(info.st_mode)) {
        throw Error("Cannot open file " + path);
    }
    return file;
}

int64_t SizeOf(const FileDescriptor& file) {
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        throw IoError(errno);
    }
    return static_cast<int64_t>(info.st_size);
}

Error TooLarge(const std::string& path) {
    return Error("Cannot read file " + path +
                 ": a sequence file must be smaller than 2147483648 bytes");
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
            ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
        }
    }
}

void ReadLetters(const std::string& path, Sequence& result, ProgressSink& progress) {
    FileDescriptor file = OpenSequenceFile(path);
    const int64_t size = SizeOf(file);
    if (size > kLargestSequenceFile) {
        throw TooLarge(path);
    }
    progress.SetMaximum(static_cast<int32_t>(size / kChunkSize));
    ReserveForLetters(result, static_cast<std::size_t>(size));
    // Each chunk is filtered into a small buffer that stays in the cache and
    // then appended, so the sequence's memory is written once, not cleared
    // first and written again.
    std::vector<char> chunk(std::size_t{kChunkSize} + kLetterFilterSlack);
    std::vector<char> letters(std::size_t{kChunkSize} + kLetterFilterSlack);
    std::size_t n = 0;
    do {
        progress.PumpEvents();
        progress.Step();
        n = ReadFully(file.Get(), chunk.data(), kChunkSize);
        const std::size_t kept = KeepLetters(BestVectorLevel(), chunk.data(), n, letters.data());
        // A file that grew since its size was taken may pass the limit.
        if (result.size() + kept > static_cast<std::size_t>(kLargestSequenceFile)) {
            throw TooLarge(path);
        }
        result.append(letters.data(), kept);
    } while (n == kChunkSize);
    file.Close();
}

}  // namespace

void LoadSequence(const std::string& path, Sequence& result, ProgressSink& progress) {
    progress.Start();
    FinishOnExit finish(progress);
    result = Sequence();
    try {
        ReadLetters(path, result, progress);
    } catch (...) {
        result = Sequence();
        throw;
    }
}

}  // namespace tessaly
