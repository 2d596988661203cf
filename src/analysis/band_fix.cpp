// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/band_fix.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "analysis/change_locator.h"
#include "analysis/lane_cuts.h"
#include "analysis/site_finder.h"

namespace tessaly {
namespace {

// Bounds that keep the search short on a genome of many candidate
// stretches: the stretches read, the fragments read in each, and the fixes
// Locate is asked to confirm.
constexpr std::size_t kStretchesRead = 16;
constexpr int64_t kFragmentsPerStretch = 8;
constexpr std::size_t kFixesConfirmed = 64;

struct LengthRange {
    bool seen = false;
    int64_t low = 0;
    int64_t high = 0;

    void Add(int64_t from, int64_t to) {
        low = seen ? std::min(low, from) : from;
        high = seen ? std::max(high, to) : to;
        seen = true;
    }
    int64_t Middle() const { return low + (high - low) / 2; }
};

// The kinds of change the explained lanes allow, with their lengths D
// united. An insert cut into pieces fits almost any length and tells
// nothing of the fragment it grows, so it is left out.
struct ChangeLengths {
    LengthRange insertion;
    LengthRange deletion;
    bool baseChange = false;
};

ChangeLengths LengthsOf(const LocatedChange& located) {
    ChangeLengths lengths;
    for (const LaneFinding& lane : located.lanes) {
        for (const LaneExplanation& explanation : lane.explanations) {
            if (explanation.kind == ChangeKind::BaseChange) {
                lengths.baseChange = true;
            } else if (explanation.kind == ChangeKind::Deletion) {
                lengths.deletion.Add(explanation.sizeLow, explanation.sizeHigh);
            } else if (explanation.junctionBands.empty() && explanation.sizeHigh < kAnyLonger) {
                lengths.insertion.Add(explanation.sizeLow, explanation.sizeHigh);
            }
        }
    }
    return lengths;
}

// A digest the change may give the lane: its fragments, ascending, and the
// one the change formed, with the sizes it takes across the lengths D.
struct MayGive {
    std::vector<int64_t> fragments;
    std::optional<int64_t> formed{};
    SizeSpan formedSizes{};
};

// The fragments of the lane held by the candidate places, by index.
std::set<int64_t> HoldingFragments(const LaneCuts& cuts, const RegionList& candidates) {
    std::set<int64_t> holding;
    if (cuts.FragmentCount() == 0) {
        return holding;
    }
    const std::size_t stretches = std::min(candidates.size(), kStretchesRead);
    for (std::size_t i = 0; i < stretches; ++i) {
        const int64_t first = cuts.LastAtMost(candidates[i].First);
        const int64_t last =
            std::min(cuts.LastAtMost(candidates[i].Last), first + kFragmentsPerStretch - 1);
        for (int64_t k = first; k <= last; ++k) {
            holding.insert(cuts.Wrapped(k));
        }
    }
    return holding;
}

class DigestsMayGive {
  public:
    explicit DigestsMayGive(const LaneCuts& cuts) : cuts_(cuts) {
        for (int64_t k = 0; k < cuts.FragmentCount(); ++k) {
            sizes_.push_back(cuts.FragmentSize(k));
        }
        std::vector<int64_t> unchanged = sizes_;
        std::sort(unchanged.begin(), unchanged.end());
        digests_.push_back({unchanged});
    }

    // Fragment `k` grown or shrunk by the lengths, alone and joined with
    // the next one (an occurrence between them broken or deleted).
    void AddChanged(int64_t k, const LengthRange& lengths, int64_t sign) {
        if (!lengths.seen) {
            return;
        }
        for (const int64_t run : {int64_t{1}, int64_t{2}}) {
            const int64_t spanned = RunSize(k, run);
            if (spanned < 0) {
                continue;
            }
            const SizeSpan sizes = sign > 0
                                       ? SizeSpan{spanned + lengths.low, spanned + lengths.high}
                                       : SizeSpan{spanned - lengths.high, spanned - lengths.low};
            if (sizes.high > 0) {
                Add(k, run, spanned + sign * lengths.Middle(),
                    {std::max<int64_t>(sizes.low, 1), sizes.high});
            }
        }
    }

    // Fragment `k` joined with the next one: a base change that took the
    // occurrence between them away.
    void AddJoined(int64_t k) {
        const int64_t spanned = RunSize(k, 2);
        if (spanned >= 0) {
            Add(k, 2, spanned, {spanned, spanned});
        }
    }

    const std::vector<MayGive>& Digests() const { return digests_; }

  private:
    // The size of `run` fragments from `k` on, -1 when there are not that
    // many apart from each other.
    int64_t RunSize(int64_t k, int64_t run) const {
        const auto count = static_cast<int64_t>(sizes_.size());
        if (run > count || (cuts_.Linear() && k + run > count)) {
            return -1;
        }
        return cuts_.At(k + run) - cuts_.At(k);
    }

    void Add(int64_t k, int64_t run, int64_t formed, SizeSpan formedSizes) {
        if (formed <= 0) {
            return;
        }
        std::vector<int64_t> fragments;
        const auto count = static_cast<int64_t>(sizes_.size());
        for (int64_t i = 0; i < count; ++i) {
            const int64_t after = (i - k + count) % count;
            if (after >= run) {
                fragments.push_back(sizes_[static_cast<std::size_t>(i)]);
            }
        }
        fragments.push_back(formed);
        std::sort(fragments.begin(), fragments.end());
        digests_.push_back({std::move(fragments), formed, formedSizes});
    }

    const LaneCuts& cuts_;
    std::vector<int64_t> sizes_;
    std::vector<MayGive> digests_;
};

std::vector<MayGive> DigestsAtCandidates(const Sequence& sequence, const ReadLane& lane,
                                         const LocatedChange& located,
                                         const DigestOptions& digest) {
    PositionTable occurrences;
    FindSites(lane.site, sequence, nullptr, occurrences, digest);
    const LaneCuts cuts(occurrences, SequenceLength(sequence),
                        static_cast<int64_t>(lane.site.size()));
    const ChangeLengths lengths = LengthsOf(located);
    DigestsMayGive digests(cuts);
    for (const int64_t k : HoldingFragments(cuts, located.candidates)) {
        digests.AddChanged(k, lengths.insertion, +1);
        digests.AddChanged(k, lengths.deletion, -1);
        if (lengths.baseChange) {
            digests.AddJoined(k);
        }
    }
    return digests.Digests();
}

// A fix to try: what it says and the lane's bands with it made.
struct Attempt {
    BandFix fix;
    std::vector<int64_t> bands;
};

std::vector<int64_t> Without(const std::vector<int64_t>& bands, std::size_t band) {
    std::vector<int64_t> rest = bands;
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(band));
    return rest;
}

std::vector<int64_t> With(std::vector<int64_t> bands, int64_t band) {
    bands.insert(std::upper_bound(bands.begin(), bands.end(), band), band);
    return bands;
}

// The fragments of a digest that would show and that no band holds: the
// sizes a band moved or added would have to take.
std::vector<int64_t> Unheld(const MayGive& given, const std::vector<int64_t>& bands,
                            const BandReading& reading) {
    std::vector<int64_t> unheld;
    for (const int64_t fragment : given.fragments) {
        const bool held = std::any_of(bands.begin(), bands.end(), [&](int64_t band) {
            return BandHolds(band, fragment, reading);
        });
        if (!held && fragment >= reading.smallest &&
            std::find(unheld.begin(), unheld.end(), fragment) == unheld.end()) {
            unheld.push_back(fragment);
        }
    }
    return unheld;
}

SizeSpan SizesOf(const MayGive& given, int64_t fragment) {
    return given.formed == fragment ? given.formedSizes : SizeSpan{fragment, fragment};
}

// The fixes that make one of the digests explain the lane, the simplest
// first: a band taken away, then one moved, then one added; each band
// ascending.
std::vector<Attempt> Attempts(const std::vector<MayGive>& digests,
                              const std::vector<int64_t>& bands, const BandReading& reading) {
    std::vector<Attempt> attempts;
    const auto explains = [&](const std::vector<int64_t>& tried) {
        return std::any_of(digests.begin(), digests.end(), [&](const MayGive& given) {
            return SortedFragmentsExplainBands(given.fragments, tried, reading);
        });
    };
    for (std::size_t i = 0; i < bands.size(); ++i) {
        if (explains(Without(bands, i))) {
            attempts.push_back(
                {{.kind = BandFixKind::TakeAway, .band = bands[i]}, Without(bands, i)});
        }
    }
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const std::vector<int64_t> rest = Without(bands, i);
        for (const MayGive& given : digests) {
            for (const int64_t fragment : Unheld(given, rest, reading)) {
                const std::vector<int64_t> moved = With(rest, fragment);
                if (SortedFragmentsExplainBands(given.fragments, moved, reading)) {
                    attempts.push_back({{.kind = BandFixKind::Move,
                                         .band = bands[i],
                                         .predicted = SizesOf(given, fragment)},
                                        moved});
                }
            }
        }
    }
    for (const MayGive& given : digests) {
        for (const int64_t fragment : Unheld(given, bands, reading)) {
            const std::vector<int64_t> added = With(bands, fragment);
            if (SortedFragmentsExplainBands(given.fragments, added, reading)) {
                attempts.push_back(
                    {{.kind = BandFixKind::Add, .predicted = SizesOf(given, fragment)}, added});
            }
        }
    }
    return attempts;
}

}  // namespace

BandFix FindBandFix(const Sequence& sequence, const std::vector<ReadLane>& explained,
                    const LocatedChange& located, const ReadLane& lane, const DigestOptions& digest,
                    const BandReading& reading, const ChangeSearch& search) {
    std::vector<int64_t> bands = lane.bands;
    std::sort(bands.begin(), bands.end());
    const std::vector<Attempt> attempts =
        Attempts(DigestsAtCandidates(sequence, lane, located, digest), bands, reading);
    std::set<std::vector<int64_t>> confirmed;
    std::vector<ReadLane> lanes = explained;
    lanes.push_back({lane.site, {}});
    for (const Attempt& attempt : attempts) {
        if (confirmed.size() == kFixesConfirmed) {
            break;
        }
        if (!confirmed.insert(attempt.bands).second) {
            continue;
        }
        lanes.back().bands = attempt.bands;
        if (!LocateChange(sequence, lanes, digest, reading, search).candidates.empty()) {
            return attempt.fix;
        }
    }
    return {};
}

}  // namespace tessaly
