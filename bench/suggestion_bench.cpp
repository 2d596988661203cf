// SPDX-License-Identifier: GPL-3.0-or-later
// Suggesting a panel from the whole REBASE sample catalogue for a stretch of
// a chloroplast-sized (154 kb) random sequence: it has to feel instant.

#include <benchmark/benchmark.h>

#include <exception>
#include <string>

#include "analysis/panel_suggestion.h"
#include "bench_conditions.h"
#include "bench_data.h"

namespace {

constexpr std::size_t kChloroplastLength = 154'000;

void BM_SuggestPanel(benchmark::State& state) {
    tessaly::ConditionsList catalogue;
    try {
        catalogue = tessaly::bench::SampleCatalogue();
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return;
    }
    const tessaly::Sequence sequence = tessaly::bench::RandomBases(kChloroplastLength, 154);
    const tessaly::SuggestionRequest request{77'000, 77'400, 4, 5000};
    tessaly::PanelSuggestion panel;
    for (auto _ : state) {
        panel = tessaly::SuggestPanel(sequence, catalogue.entries, request);
        benchmark::DoNotOptimize(panel.map.data());
    }
    state.counters["enzymes"] = static_cast<double>(catalogue.entries.size());
    state.counters["chosen"] = static_cast<double>(panel.steps.size());
    state.counters["covered"] =
        panel.steps.empty() ? 0.0 : static_cast<double>(panel.steps.back().coveredPositions);
}
BENCHMARK(BM_SuggestPanel)->Unit(benchmark::kMillisecond);

}  // namespace
