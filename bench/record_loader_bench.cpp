// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a 5,000,000-base GenBank record (ORIGIN lines of 60 letters in six
// groups, with their position numbers), against loading the same letters
// from a raw file, 60 to a line.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <exception>
#include <string>

#include "bench_data.h"
#include "domain/progress_sink.h"
#include "files/record_splitter.h"
#include "files/sequence_file.h"
#include "files/sequence_loader.h"
#include "scratch_file.h"

namespace {

// Times two loaders on files holding the same letters, so a gap between the results comes from the
// layout and not the bases. GenBankText and RawText dress the string from Letters, and each
// benchmark writes its own scratch file before its timed loop, which then repeats only the load
// into one reused Sequence. An exception from writing or loading turns into a skipped benchmark
// carrying its message.
constexpr std::size_t kBases = 5'000'000;

using tessaly::bench::ScratchFile;

std::string GenBankText(const std::string& letters) {
    std::string text = "LOCUS       bench   " + std::to_string(letters.size()) +
                       " bp    DNA     circular SYN\nFEATURES             Location/Qualifiers\n"
                       "     source          1.." +
                       std::to_string(letters.size()) + "\nORIGIN\n";
    for (std::size_t line = 0; line < letters.size(); line += 60) {
        std::string number = std::to_string(line + 1);
        // Right-aligns the position in nine columns: the second line starts at 61, so seven spaces
        // go before it. The number must not exceed nine digits, as the subtraction is unsigned;
        // 5,000,000 bases need seven.
        text += std::string(9 - number.size(), ' ') + number;
        // The bound stops the groups at the last letter and substr shortens the final one: 65
        // letters give a second line with a single group of five.
        for (std::size_t group = line; group < std::min(line + 60, letters.size()); group += 10) {
            text += ' ' + letters.substr(group, 10);
        }
        text += '\n';
    }
    return text + "//\n";
}

std::string RawText(const std::string& letters) {
    std::string text;
    for (std::size_t line = 0; line < letters.size(); line += 60) {
        text += letters.substr(line, 60) + "\r\n";
    }
    return text;
}

const std::string& Letters() {
    static const std::string letters = tessaly::bench::RandomBases(kBases, 7);
    return letters;
}

void BM_LoadGenBankRecord(benchmark::State& state) {
    // Tested first, so a build without record support skips before any text is made or written.
    if (!tessaly::ReadsRecordFormats()) {
        state.SkipWithError("this build reads no record formats");
        return;
    }
    try {
        const ScratchFile file("tessaly-bench.gb", GenBankText(Letters()));
        tessaly::NullProgressSink progress;
        tessaly::Sequence sequence;
        tessaly::SequenceFacts facts;
        for (auto _ : state) {
            tessaly::LoadSequenceFile(
                file.Path(), [](const auto&) { return std::size_t{0}; }, sequence, facts, progress);
            benchmark::DoNotOptimize(sequence.data());
        }
        // Checks the last load once, outside the timing: position numbers taken for bases, or
        // lines dropped, would change the length.
        if (sequence.size() != kBases) {
            state.SkipWithError("the record has the wrong length");
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_LoadGenBankRecord)->Unit(benchmark::kMillisecond);

void BM_LoadRawOfTheRecord(benchmark::State& state) {
    try {
        const ScratchFile file("tessaly-bench.SEQ", RawText(Letters()));
        tessaly::NullProgressSink progress;
        tessaly::Sequence sequence;
        for (auto _ : state) {
            tessaly::LoadSequence(file.Path(), sequence, progress);
            benchmark::DoNotOptimize(sequence.data());
        }
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}
BENCHMARK(BM_LoadRawOfTheRecord)->Unit(benchmark::kMillisecond);

}  // namespace
