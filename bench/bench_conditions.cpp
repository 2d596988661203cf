// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench_conditions.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "analysis/site_finder.h"
#include "bench_data.h"
#include "files/enzyme_list_file.h"

namespace tessaly::bench {

namespace {

// The upper median of the fragment sizes between neighbouring occurrences,
// the closing fragment across the origin included.
int64_t MedianFragmentSize(const PositionTable& positions) {
    std::vector<int64_t> sizes;
    sizes.reserve(static_cast<std::size_t>(positions.Count()));
    for (int64_t i = 1; i <= positions.Count(); ++i) {
        const auto index = static_cast<std::size_t>(i);
        sizes.push_back(positions[index + 1] - positions[index]);
    }
    const auto middle = sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2);
    std::nth_element(sizes.begin(), middle, sizes.end());
    return *middle;
}

// The window keeps the longer half of the fragments: min = the median, no
// real max. Keeping the shorter half instead (min -1, max = the median)
// keeps only about 15% of the circle per enzyme on random sequence, so the
// map is empty after some eight enzymes and BuildRegions stops searching
// for the rest; the longer half covers about 85% of the circle, the map
// stays non-empty through all fifty, and every entry is searched, cut and
// intersected as in a real planning session.
EnzymeEntry CheckedWithWindow(EnzymeEntry entry, int64_t median) {
    entry.minSize = std::to_string(median);
    entry.maxSize = std::to_string(INT32_MAX);
    entry.checked = true;
    return entry;
}

ConditionsList PickConditions() {
    const ConditionsList catalogue = SampleCatalogue();
    std::vector<EnzymeEntry> usable;
    for (const EnzymeEntry& entry : catalogue.entries) {
        if (!entry.site.empty()) {
            usable.push_back(entry);
        }
    }
    // One pick from each fiftieth of the catalogue, so short, long and
    // IUPAC sites all take part; within a slice, the first site that cuts
    // the sequence at least twice (one cut gives no median to speak of).
    const Sequence& sequence = BenchSequence();
    PositionTable positions;
    ConditionsList conditions;
    for (std::size_t slice = 0; slice < kMapEnzymeCount; ++slice) {
        const std::size_t from = slice * usable.size() / kMapEnzymeCount;
        const std::size_t to = (slice + 1) * usable.size() / kMapEnzymeCount;
        for (std::size_t i = from; i < to; ++i) {
            FindSites(usable[i].site, sequence, positions);
            if (positions.Count() >= 2) {
                conditions.entries.push_back(
                    CheckedWithWindow(usable[i], MedianFragmentSize(positions)));
                break;
            }
        }
    }
    return conditions;
}

}  // namespace

const ConditionsList& MapConditions() {
    static const ConditionsList conditions = PickConditions();
    return conditions;
}

ConditionsList SampleCatalogue() {
    ConditionsList catalogue;
    ReadEnzymeList(TESSALY_EXAMPLES_DIR "/PATTERNS/REBASE.TXT", catalogue);
    return catalogue;
}

ConditionsList EveryCuttingEntry(const Sequence& sequence, const ConditionsList& catalogue) {
    ConditionsList cutting;
    PositionTable positions;
    for (EnzymeEntry entry : catalogue.entries) {
        FindSites(entry.site, sequence, positions);
        if (positions.Count() > 0) {
            entry.minSize = "-1";
            entry.maxSize = std::to_string(INT32_MAX);
            entry.checked = true;
            cutting.entries.push_back(std::move(entry));
        }
    }
    return cutting;
}

}  // namespace tessaly::bench
