#include "analysis/sequence_loader.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <vector>

#include "analysis/letter_filter.h"
#include "files/error.h"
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

// Gives `result` its length before anything is written into it. A large
// sequence asks for huge pages first: the kernel then clears and maps it in
// 2 MB steps instead of 4 kB ones, a good part of the cost of a big load.
void SizeForLetters(Sequence& result, std::size_t size) {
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
    result.resize(size);
}

// Keeps the letters of one chunk. `result` always has room for a chunk and
// the filter's slack past what is written; it grows only when the file has
// grown since its size was taken.
void KeepLetters(const char* chunk, std::size_t n, Sequence& result, std::size_t& written,
                 const std::string& path) {
    if (written + n + kLetterFilterSlack > result.size()) {
        if (written + n > static_cast<std::size_t>(kLargestSequenceFile)) {
            throw TooLarge(path);
        }
        result.resize(std::max(written + n + kLetterFilterSlack, result.size() * 2));
    }
    written += KeepLetters(BestVectorLevel(), chunk, n, result.data() + written);
}

void ReadLetters(const std::string& path, Sequence& result, ProgressSink& progress) {
    FileDescriptor file = OpenSequenceFile(path);
    const int64_t size = SizeOf(file);
    if (size > kLargestSequenceFile) {
        throw TooLarge(path);
    }
    progress.SetMaximum(static_cast<int32_t>(size / kChunkSize));
    SizeForLetters(result, static_cast<std::size_t>(size) + kLetterFilterSlack);
    std::vector<char> buffer(std::size_t{kChunkSize} + kLetterFilterSlack);
    std::size_t written = 0;
    std::size_t n = 0;
    do {
        progress.PumpEvents();
        progress.Step();
        n = ReadFully(file.Get(), buffer.data(), kChunkSize);
        KeepLetters(buffer.data(), n, result, written, path);
    } while (n == kChunkSize);
    result.resize(written);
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
