// Loading a 50 MB sequence file, against plain chunked reads of the same
// file as the floor any loader has to stand on.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <vector>

#include "analysis/progress_sink.h"
#include "analysis/sequence_loader.h"
#include "bench_data.h"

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

void BM_LoadSequence(benchmark::State& state) {
    const ScratchSequenceFile* file = FileOrSkip(state);
    if (file == nullptr) {
        return;
    }
    tessaly::NullProgressSink progress;
    tessaly::Sequence sequence;
    for (auto _ : state) {
        tessaly::LoadSequence(file->Path(), sequence, progress);
        benchmark::DoNotOptimize(sequence.data());
        benchmark::ClobberMemory();
    }
    if (static_cast<int64_t>(sequence.size()) != file->Letters()) {
        state.SkipWithError("The loaded sequence has the wrong length");
    }
    state.SetBytesProcessed(state.iterations() * file->Bytes());
    state.counters["letters"] = static_cast<double>(sequence.size());
}
BENCHMARK(BM_LoadSequence)->Unit(benchmark::kMillisecond);

// read() in chunks of the loader's size into one buffer, keeping nothing.
void BM_PlainRead(benchmark::State& state) {
    const ScratchSequenceFile* file = FileOrSkip(state);
    if (file == nullptr) {
        return;
    }
    std::vector<char> buffer(tessaly::kChunkSize);
    int64_t total = 0;
    for (auto _ : state) {
        const int fd = ::open(file->Path().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            state.SkipWithError("Cannot open the sequence file");
            break;
        }
        total = 0;
        for (;;) {
            const ssize_t n = ::read(fd, buffer.data(), buffer.size());
            if (n > 0) {
                total += n;
                benchmark::DoNotOptimize(buffer.data());
            } else if (n == 0 || errno != EINTR) {
                break;
            }
        }
        ::close(fd);
        benchmark::DoNotOptimize(total);
    }
    if (total != file->Bytes()) {
        state.SkipWithError("The file was not read to its end");
    }
    state.SetBytesProcessed(state.iterations() * file->Bytes());
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

}  // namespace
