#include "analysis/sequence_loader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <vector>

#include "files/error.h"
#include "files/file_streams.h"

namespace tessaly {

namespace {

// For every byte: the letter it becomes, or 0 when it is dropped.
constexpr std::array<char, 256> MakeLetterTable() {
    std::array<char, 256> table{};
    for (char letter : {'A', 'C', 'G', 'T'}) {
        table[static_cast<unsigned char>(letter)] = letter;
        table[static_cast<unsigned char>(letter - 'A' + 'a')] = letter;
    }
    return table;
}

constexpr std::array<char, 256> kLetterTable = MakeLetterTable();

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

// Keeps the letters of one chunk, growing `result` only when the file has
// grown since its size was taken.
void KeepLetters(const char* chunk, std::size_t n, Sequence& result, std::size_t& written,
                 const std::string& path) {
    if (written + n > result.size()) {
        if (written + n > static_cast<std::size_t>(kLargestSequenceFile)) {
            throw TooLarge(path);
        }
        result.resize(std::max(written + n, result.size() * 2));
    }
    char* out = result.data();
    for (std::size_t i = 0; i < n; ++i) {
        const char letter = kLetterTable[static_cast<unsigned char>(chunk[i])];
        out[written] = letter;
        written += letter != 0;
    }
}

void ReadLetters(const std::string& path, Sequence& result, ProgressSink& progress) {
    FileDescriptor file = OpenSequenceFile(path);
    const int64_t size = SizeOf(file);
    if (size > kLargestSequenceFile) {
        throw TooLarge(path);
    }
    progress.SetMaximum(static_cast<int32_t>(size / kChunkSize));
    result.resize(static_cast<std::size_t>(size));
    std::vector<char> buffer(std::size_t{kChunkSize} + 1);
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
