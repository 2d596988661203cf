// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a 50 MB sequence file, against plain chunked reads of the same
// file as the floor any loader has to stand on; and loading files of 1, 10
// and 100 MB, whose cost per megabyte should not grow.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_data.h"
#include "domain/progress_sink.h"
#include "files/sequence_loader.h"

namespace {

using tessaly::bench::LargeSequenceFile;
using tessaly::bench::ScratchSequenceFile;

// The file, or nullptr with the benchmark skipped when it cannot be made.
const ScratchSequenceFile* FileOrSkip(benchmark::State& state) {
    try {
        return &LargeSequenceFile();
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return nullptr;
    }
}

// Loads the file once per iteration, checking the letters it gave.
void TimeLoads(benchmark::State& state, const ScratchSequenceFile& file) {
    tessaly::NullProgressSink progress;
    tessaly::Sequence sequence;
    for (auto _ : state) {
        tessaly::LoadSequence(file.Path(), sequence, progress);
        benchmark::DoNotOptimize(sequence.data());
        benchmark::ClobberMemory();
    }
    if (static_cast<int64_t>(sequence.size()) != file.Letters()) {
        state.SkipWithError("The loaded sequence has the wrong length");
    }
    state.SetBytesProcessed(state.iterations() * file.Bytes());
    state.counters["letters"] = static_cast<double>(sequence.size());
}

void BM_LoadSequence(benchmark::State& state) {
    if (const ScratchSequenceFile* file = FileOrSkip(state)) {
        TimeLoads(state, *file);
    }
}
BENCHMARK(BM_LoadSequence)->Unit(benchmark::kMillisecond);

// One file per size, written on first use and kept for the program's life.
const ScratchSequenceFile& FileOfMegabytes(int64_t megabytes) {
    constexpr int64_t kMegabyte = 1'000'000;
    static std::map<int64_t, std::unique_ptr<ScratchSequenceFile>> files;
    std::unique_ptr<ScratchSequenceFile>& file = files[megabytes];
    if (!file) {
        file = std::make_unique<ScratchSequenceFile>(megabytes * kMegabyte, 11 + megabytes);
    }
    return *file;
}

void BM_LoadGrowth(benchmark::State& state) {
    try {
        TimeLoads(state, FileOfMegabytes(state.range(0)));
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_LoadGrowth)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// read()s the whole file in chunks of the loader's size, each into the room
// that chunkAt(bytes read so far) gives as {where, how much}. Returns the
// bytes read, or -1 when the file cannot be opened.
template <typename ChunkAt>
int64_t ReadInChunks(const std::string& path, ChunkAt chunkAt) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    int64_t total = 0;
    for (;;) {
        const auto [where, room] = chunkAt(total);
        const ssize_t n = ::read(fd, where, room);
        if (n > 0) {
            total += n;
            benchmark::DoNotOptimize(where);
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(fd);
    return total;
}

// Times reading the file with one `read` per iteration, checking it went to
// the end.
template <typename Read>
void TimeReads(benchmark::State& state, const ScratchSequenceFile& file, Read read) {
    int64_t total = 0;
    for (auto _ : state) {
        total = read();
        if (total < 0) {
            state.SkipWithError("Cannot open the sequence file");
            return;
        }
        benchmark::DoNotOptimize(total);
    }
    if (total != file.Bytes()) {
        state.SkipWithError("The file was not read to its end");
    }
    state.SetBytesProcessed(state.iterations() * file.Bytes());
}

// read() in chunks of the loader's size into one buffer, keeping nothing.
void BM_PlainRead(benchmark::State& state) {
    const ScratchSequenceFile* file = FileOrSkip(state);
    if (file == nullptr) {
        return;
    }
    std::vector<char> buffer(tessaly::kChunkSize);
    TimeReads(state, *file, [&] {
        return ReadInChunks(file->Path(),
                            [&](int64_t) { return std::pair(buffer.data(), buffer.size()); });
    });
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

// Asks for huge pages over the whole 2 MB pages inside the memory.
void AdviseHugePages(char* data, std::size_t bytes) {
    constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
    const auto from = reinterpret_cast<uintptr_t>(data);
    const uintptr_t first = (from + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t last = (from + bytes) & ~(kHugePage - 1);
    if (last > first) {
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
}

// read() in chunks of the loader's size into freshly allocated memory of the
// file's size, each chunk after the last: the floor any loader that keeps
// the letters pays, the kernel clearing every page on its first touch. With
// the argument 1 the memory asks for huge pages first, as the loader does.
void BM_ReadIntoFreshMemory(benchmark::State& state) {
    const ScratchSequenceFile* file = FileOrSkip(state);
    if (file == nullptr) {
        return;
    }
    const auto bytes = static_cast<std::size_t>(file->Bytes());
    TimeReads(state, *file, [&] {
        const std::unique_ptr<char[]> memory(new char[bytes]);
        if (state.range(0) == 1) {
            AdviseHugePages(memory.get(), bytes);
        }
        const int64_t total = ReadInChunks(file->Path(), [&](int64_t at) {
            const auto offset = static_cast<std::size_t>(at);
            return std::pair(memory.get() + offset,
                             std::min<std::size_t>(tessaly::kChunkSize, bytes - offset));
        });
        benchmark::DoNotOptimize(memory.get());
        return total;
    });
}
BENCHMARK(BM_ReadIntoFreshMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
