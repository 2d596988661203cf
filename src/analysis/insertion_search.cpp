// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/insertion_search.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <optional>

#include "analysis/change_area.h"
#include "analysis/insert_cuts.h"

namespace tessaly {
namespace {

// What a lane allows of an insertion over a stretch of places: the run its
// insert falls into, the lengths D with which the run's one grown fragment
// fits, and the ways the entry cutting the insert may fit.
struct LaneRun {
    bool ready = false;
    int64_t first = 0;
    int64_t last = 0;
    bool whole = false;  // every cut of a circle broken into, or none at all
    int64_t span = 0;
    int64_t from = 0;  // the run's first cut and last, on the place's turn
    int64_t to = 0;
    std::vector<FitOption> grown;
    // The lengths D with which the grown fragment fits, ascending and apart.
    std::vector<SizeSpan> grownLengths;
    std::vector<InsertCut> cuts;
};

using Lengths = std::vector<SizeSpan>;

// No length from which a lane's entry cutting the insert fits.
constexpr int64_t kNoCut = std::numeric_limits<int64_t>::max();

// The least and the most of the lengths in `lengths` (ascending and apart)
// that lie within `span`, none when no length does.
std::optional<SizeSpan> HullWithin(const Lengths& lengths, const SizeSpan& span) {
    const auto first =
        std::lower_bound(lengths.begin(), lengths.end(), span.low,
                         [](const SizeSpan& d, int64_t low) { return d.high < low; });
    if (first == lengths.end() || first->low > span.high) {
        return std::nullopt;
    }
    const auto after =
        std::upper_bound(first, lengths.end(), span.high,
                         [](int64_t high, const SizeSpan& d) { return high < d.low; });
    return SizeSpan{.low = std::max(first->low, span.low),
                    .high = std::min(std::prev(after)->high, span.high)};
}

// Appends a span after those in `lengths`, joining it to the last when they
// touch: the spans stay ascending and apart.
void Append(Lengths& lengths, const SizeSpan& span) {
    if (!lengths.empty() && span.low <= lengths.back().high + 1) {
        lengths.back().high = std::max(lengths.back().high, span.high);
    } else {
        lengths.push_back(span);
    }
}

// The lengths of `common` that a lane allows: those its grown fragment fits
// and every length from `cutFrom` up. Each span of `common` looks up only
// the grown spans it meets, as a lane of many bands has many, and the
// search asks this at every place.
void MeetAllowed(const Lengths& common, const Lengths& grown, int64_t cutFrom, Lengths& both) {
    both.clear();
    for (const SizeSpan& span : common) {
        const int64_t cutLow = std::max(span.low, cutFrom);
        auto g = std::lower_bound(grown.begin(), grown.end(), span.low,
                                  [](const SizeSpan& d, int64_t low) { return d.high < low; });
        for (; g != grown.end() && g->low <= span.high && g->low < cutLow; ++g) {
            Append(both, {.low = std::max(g->low, span.low), .high = std::min(g->high, span.high)});
        }
        if (cutLow <= span.high) {
            Append(both, {.low = cutLow, .high = span.high});
        }
    }
}

class InsertionSweep {
  public:
    InsertionSweep(std::vector<LaneFit>& lanes, const ChangeSearch& search,
                   ChangeRecorder& recorder)
        : lanes_(lanes),
          search_(search),
          recorder_(recorder),
          runs_(lanes.size()),
          metOverRun_(lanes.size()),
          pending_(lanes.size()) {}

    void Run();

  private:
    std::vector<int64_t> Breaks() const;
    void Prepare(std::size_t lane, int64_t xLow);
    int64_t CutFrom(std::size_t lane, int64_t x) const;
    int64_t FewestCut(std::size_t lane, int64_t x, const InsertCut*& best) const;
    void Explain(int64_t x, const Lengths& common);
    static void Widen(std::optional<SizeSpan>& known, const SizeSpan& lengths);
    static void Unite(Lengths& met, const Lengths& more);
    void FlushLane(std::size_t lane);

    std::vector<LaneFit>& lanes_;
    const ChangeSearch& search_;
    ChangeRecorder& recorder_;
    std::vector<LaneRun> runs_;
    // Per lane, over its run: the lengths all lanes allowed at some place of
    // it, and the lengths of each way of cutting the insert met there.
    std::vector<Lengths> metOverRun_;
    std::vector<std::map<const InsertCut*, std::optional<SizeSpan>>> pending_;
};

// The places from which some lane's run around the insert is another:
// where x passes a cut, or x - m + 1 (the start of the first occurrence it
// cannot break into) does.
std::vector<int64_t> InsertionSweep::Breaks() const {
    const int64_t n = lanes_.front().Cuts().Length();
    std::vector<int64_t> breaks{1};
    for (const LaneFit& lane : lanes_) {
        const LaneCuts& cuts = lane.Cuts();
        const int64_t m = cuts.SiteLength();
        for (int64_t i = 0; i < cuts.Count(); ++i) {
            const int64_t cut = cuts.At(i);
            for (int64_t x : {cut, cut + m - 1}) {
                if (!cuts.Linear()) {
                    x = (x - 1) % n + 1;
                }
                if (x >= 1 && x <= n) {
                    breaks.push_back(x);
                }
            }
        }
    }
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    return breaks;
}

// After x the occurrences starting at x - m + 2 .. x are broken into; the
// run goes from the last cut before them to the first after x.
void InsertionSweep::Prepare(std::size_t lane, int64_t xLow) {
    LaneFit& fit = lanes_[lane];
    const LaneCuts& cuts = fit.Cuts();
    LaneRun run;
    run.ready = true;
    if (!cuts.Linear() && cuts.Count() == 0) {
        run.whole = true;
    } else {
        run.first = cuts.LastAtMost(xLow - cuts.SiteLength() + 1);
        run.last = cuts.FirstAfter(xLow);
        run.whole = !cuts.Linear() && run.last - run.first > cuts.Count();
    }
    LaneRun& known = runs_[lane];
    if (known.ready && known.first == run.first && known.last == run.last &&
        known.whole == run.whole) {
        return;
    }
    // The sweep never comes back to the runs behind it: what they fit is
    // let go, or a genome's lanes would keep every run's.
    fit.ForgetRuns();
    if (run.whole) {
        run.span = cuts.Length();
    } else {
        run.from = cuts.At(run.first);
        run.to = cuts.At(run.last);
        run.span = run.to - run.from;
        run.grown = fit.OneFormed(run.first, run.last).options;
        for (const FitOption& option : run.grown) {
            const SizeSpan d{.low = std::max<int64_t>(1, option.sizes.low - run.span),
                             .high = option.sizes.high - run.span};
            if (d.low <= d.high) {
                run.grownLengths.push_back(d);
            }
        }
        run.grownLengths = UnitedSpans(std::move(run.grownLengths));
    }
    if (cuts.SiteLength() > 0) {
        run.cuts = InsertCuts(fit, run.first, run.last, run.whole, cuts.Linear() && run.first == 0);
    }
    FlushLane(lane);
    known = std::move(run);
}

// The fewest bases D with which the entry cutting the insert fits: the
// junction fragments at least as long as the bases around the insert
// make them, one base at least for each fragment from within the insert
// that must take a band.
int64_t InsertionSweep::FewestCut(std::size_t lane, int64_t x, const InsertCut*& best) const {
    const LaneRun& run = runs_[lane];
    const LaneCuts& cuts = lanes_[lane].Cuts();
    const int64_t m = cuts.SiteLength();
    const int64_t n = cuts.Length();
    int64_t fewest = kUnbounded;
    best = nullptr;
    const int64_t firstCut = cuts.Linear() ? std::max<int64_t>(x - m + 2, 1) : x - m + 2;
    const int64_t leftLeast = run.whole ? 0 : firstCut - run.from;
    const int64_t rightLeast = run.whole ? 0 : run.to - x;
    const int64_t joinedLeast = n - m + 2;
    for (const InsertCut& cut : run.cuts) {
        int64_t d = kUnbounded;
        if (run.whole) {
            // One fragment across the joins, of n + D less the bases
            // between the first cut and the last, at most D + m - 2.
            const int64_t joined = std::max(cut.left.low, joinedLeast);
            if (joined <= cut.left.high) {
                d = joined + cut.spares - n;
            }
        } else if (leftLeast <= cut.left.high && rightLeast <= cut.right.high) {
            d = std::max(leftLeast, cut.left.low) + std::max(rightLeast, cut.right.low) +
                cut.spares - run.span;
        }
        if (d < fewest) {
            fewest = d;
            best = &cut;
        }
    }
    return std::max<int64_t>(fewest, 1);
}

// The fewest bases D with which the lane's entry may cut the insert after
// x, every D from it up fitting too; kNoCut when it may not cut it.
int64_t InsertionSweep::CutFrom(std::size_t lane, int64_t x) const {
    const InsertCut* best = nullptr;
    const int64_t from = FewestCut(lane, x, best);
    return best == nullptr ? kNoCut : from;
}

void InsertionSweep::Run() {
    const int64_t n = lanes_.front().Cuts().Length();
    const std::vector<int64_t> breaks = Breaks();
    const Lengths sought{search_.size ? SizeSpan{.low = *search_.size, .high = *search_.size}
                                      : SizeSpan{.low = 1, .high = kUnbounded}};
    Lengths common;
    Lengths met;
    for (std::size_t b = 0; b < breaks.size(); ++b) {
        const int64_t xLow = breaks[b];
        const int64_t xHigh = b + 1 < breaks.size() ? breaks[b + 1] - 1 : n;
        for (std::size_t lane = 0; lane < lanes_.size(); ++lane) {
            Prepare(lane, xLow);
        }
        for (int64_t x = xLow; x <= xHigh; ++x) {
            common = sought;
            for (std::size_t lane = 0; lane < lanes_.size() && !common.empty(); ++lane) {
                MeetAllowed(common, runs_[lane].grownLengths, CutFrom(lane, x), met);
                std::swap(common, met);
            }
            if (!common.empty()) {
                recorder_.AddPlaces(x, x);
                Explain(x, common);
            }
        }
    }
    for (std::size_t lane = 0; lane < lanes_.size(); ++lane) {
        FlushLane(lane);
    }
}

// Each lane's ways of taking the insertion with the lengths all lanes
// allow after x, gathered over the lane's run: the same way met at many
// places is recorded once, with the lengths of all of them. A grown
// fragment's way depends on the place only through those lengths, so it is
// asked once a run, of the lengths met anywhere in it: a genome's lanes
// have a thousand ways each, and every place may be a candidate.
void InsertionSweep::Explain(int64_t x, const Lengths& common) {
    for (std::size_t lane = 0; lane < lanes_.size(); ++lane) {
        Unite(metOverRun_[lane], common);
        const InsertCut* best = nullptr;
        const int64_t from = FewestCut(lane, x, best);
        if (best != nullptr) {
            if (const auto cut = HullWithin(common, {.low = from, .high = kUnbounded})) {
                Widen(pending_[lane][best], *cut);
            }
        }
    }
}

// `met` and `more` united, ascending and apart.
void InsertionSweep::Unite(Lengths& met, const Lengths& more) {
    if (met.size() == 1 && more.size() == 1 && met.front() == more.front()) {
        return;  // the common case: the same lengths place after place
    }
    Lengths before;
    before.swap(met);
    std::size_t i = 0;
    for (const SizeSpan& span : more) {
        while (i < before.size() && before[i].low < span.low) {
            Append(met, before[i++]);
        }
        Append(met, span);
    }
    while (i < before.size()) {
        Append(met, before[i++]);
    }
}

void InsertionSweep::Widen(std::optional<SizeSpan>& known, const SizeSpan& lengths) {
    if (known) {
        known->low = std::min(known->low, lengths.low);
        known->high = std::max(known->high, lengths.high);
    } else {
        known = lengths;
    }
}

// The ways gathered over the lane's run, recorded before the run goes.
void InsertionSweep::FlushLane(std::size_t lane) {
    Lengths& met = metOverRun_[lane];
    if (met.empty()) {
        return;
    }
    const LaneFit& fit = lanes_[lane];
    const LaneRun& run = runs_[lane];
    LaneExplanation explanation{.kind = ChangeKind::Insertion};
    std::optional<SizeSpan> touched;
    if (fit.Cuts().FragmentCount() > 0) {
        explanation.changed = run.whole ? fit.RunSizes(0, fit.Cuts().FragmentCount())
                                        : fit.RunSizes(run.first, run.last);
        touched = {.low = explanation.changed.front(), .high = explanation.changed.back()};
    }
    for (const FitOption& option : run.grown) {
        const SizeSpan lengths{.low = option.sizes.low - run.span,
                               .high = option.sizes.high - run.span};
        if (const auto fits = HullWithin(met, lengths)) {
            explanation.band = option.band;
            explanation.sizeLow = fits->low;
            explanation.sizeHigh = fits->high;
            recorder_.AddExplanation(lane, explanation, touched);
        }
    }
    for (const auto& [best, lengths] : pending_[lane]) {
        explanation.band.reset();
        explanation.junctionBands = {best->leftBand, best->rightBand};
        if (run.whole) {
            explanation.junctionBands.pop_back();
        }
        explanation.insertTakesBands = best->spares > 0;
        explanation.sizeLow = lengths->low;
        explanation.sizeHigh = lengths->high;
        recorder_.AddExplanation(lane, explanation, touched);
    }
    pending_[lane].clear();
    met.clear();
}

}  // namespace

void SearchInsertions(std::vector<LaneFit>& lanes, const ChangeSearch& search,
                      ChangeRecorder& recorder) {
    if (!lanes.empty() && lanes.front().Cuts().Length() > 0) {
        InsertionSweep(lanes, search, recorder).Run();
    }
}

}  // namespace tessaly
