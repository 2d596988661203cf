// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/gel_lanes.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include <map>
#include <string>

#include "analysis/passing_fragments.h"
#include "analysis/site_tables.h"
#include "domain/error.h"
#include "domain/size_rule.h"
#include "domain/text_case.h"

namespace tessaly {

namespace {

std::span<const int64_t> StartsOf(const PositionTable& table) {
    return {table.entries.data() + 1, static_cast<std::size_t>(table.Count())};
}

WholeFragment Between(int64_t first, int64_t last, int64_t size) {
    return {static_cast<int32_t>(first), static_cast<int32_t>(last), size};
}

// The positions cut by any checked entry, one bit each: merging the entries'
// starts one after another would take time in the entries times the cuts.
class CutMarks {
  public:
    explicit CutMarks(int32_t n) : words_((static_cast<std::size_t>(n) + 64) / 64, 0) {}

    void Add(std::span<const int64_t> starts) {
        for (const int64_t start : starts) {
            const auto bit = static_cast<std::size_t>(start);
            words_[bit / 64] |= uint64_t{1} << (bit % 64);
        }
    }

    void Add(const CutMarks& other) {
        for (std::size_t w = 0; w < words_.size(); ++w) {
            words_[w] |= other.words_[w];
        }
    }

    std::vector<int64_t> Starts() const {
        std::vector<int64_t> starts;
        for (std::size_t w = 0; w < words_.size(); ++w) {
            for (uint64_t word = words_[w]; word != 0; word &= word - 1) {
                starts.push_back(static_cast<int64_t>(w * 64) + std::countr_zero(word));
            }
        }
        return starts;
    }

  private:
    std::vector<uint64_t> words_;
};

}  // namespace

std::vector<WholeFragment> WholeDigest(std::span<const int64_t> starts, int32_t n, bool linear) {
    std::vector<WholeFragment> fragments;
    if (starts.empty()) {
        return fragments;
    }
    fragments.reserve(starts.size() + 1);
    if (linear && starts.front() > 1) {
        fragments.push_back(Between(1, starts.front(), starts.front() - 1));
    }
    for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
        fragments.push_back(Between(starts[i], starts[i + 1], starts[i + 1] - starts[i]));
    }
    const int64_t last = starts.back();
    if (linear) {
        fragments.push_back(Between(last, n, int64_t{n} + 1 - last));
    } else {
        fragments.push_back(Between(last, starts.front(), starts.front() + n - last));
    }
    return fragments;
}

GelLane LadderLane(const Ladder& ladder) {
    GelLane lane{.kind = GelLane::Kind::Ladder,
                 .name = ladder.name,
                 .fragments = {},
                 .window = std::nullopt,
                 .masses = {}};
    for (const LadderBand& band : ladder.bands) {
        lane.fragments.push_back({0, 0, band.size});
        lane.masses.push_back(band.mass);
    }
    return lane;
}

std::vector<GelLane> BuildGelLanes(const Sequence& sequence, const ConditionsList& conditions,
                                   const DigestOptions& digest, const Ladder& ladder) {
    const int32_t n = SequenceLength(sequence);
    std::vector<GelLane> lanes{LadderLane(ladder)};
    std::size_t checked = 0;
    for (const EnzymeEntry& entry : conditions.entries) {
        checked += entry.checked ? 1 : 0;
    }
    // Every window read first, in list order, so that a bad entry fails the
    // gel as the first it meets; then the lanes filled in whatever order
    // the search hands their tables over, each thread marking its own cuts.
    std::vector<std::string_view> sites;
    std::vector<SizeWindow> windows;
    std::vector<const EnzymeEntry*> entries;
    sites.reserve(checked);
    for (const EnzymeEntry& entry : conditions.entries) {
        if (entry.checked) {
            windows.push_back(ReadSizeWindow(entry));
            sites.push_back(entry.site);
            entries.push_back(&entry);
        }
    }
    const SiteSearchPlan plan = PlanSiteSearch(sites, sequence, digest);
    std::vector<CutMarks> everyCut(std::max(plan.threads, 1u), CutMarks(n));
    lanes.resize(1 + sites.size());
    ForEachSiteTable(sites, sequence, digest, plan,
                     [&](unsigned thread, std::size_t k, const PositionTable& table) {
                         lanes[1 + k] = {GelLane::Kind::Entry,
                                         entries[k]->name,
                                         WholeDigest(StartsOf(table), n, digest.linear),
                                         windows[k],
                                         {}};
                         everyCut[thread].Add(StartsOf(table));
                         return true;
                     });
    for (std::size_t other = 1; other < everyCut.size(); ++other) {
        everyCut.front().Add(everyCut[other]);
    }
    lanes.push_back({GelLane::Kind::All,
                     {},
                     WholeDigest(everyCut.front().Starts(), n, digest.linear),
                     std::nullopt,
                     {}});
    return lanes;
}

std::vector<GelLane> WithObservedLanes(const std::vector<GelLane>& lanes,
                                       const ConditionsList& conditions,
                                       const std::vector<ObservedBand>& bands) {
    // The checked entries, in the order of their lanes; a name's bands go
    // to the first of them.
    std::vector<const EnzymeEntry*> checked;
    std::map<std::string, std::size_t> firstOfName;
    for (const EnzymeEntry& entry : conditions.entries) {
        if (entry.checked) {
            firstOfName.try_emplace(FoldAsciiCase(entry.name), checked.size());
            checked.push_back(&entry);
        }
    }
    std::vector<GelLane> observed(checked.size());
    for (std::size_t i = 0; i < checked.size(); ++i) {
        observed[i].kind = GelLane::Kind::Observed;
        observed[i].name = checked[i]->name;
    }
    for (const ObservedBand& band : bands) {
        const auto lane = firstOfName.find(FoldAsciiCase(band.enzyme));
        if (lane == firstOfName.end()) {
            continue;
        }
        try {
            observed[lane->second].fragments.push_back({.size = ParseSize(band.size)});
        } catch (const Error&) {
            // Not drawn; reading the bands for a search names it.
        }
    }
    std::vector<GelLane> with;
    std::size_t entry = 0;
    for (const GelLane& lane : lanes) {
        with.push_back(lane);
        if (lane.kind == GelLane::Kind::Entry && entry < observed.size()) {
            with.push_back(std::move(observed[entry++]));
        }
    }
    return with;
}

}  // namespace tessaly
