// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/insertion_search.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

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

// Lengths ascending and apart, from any spans.
Lengths United(Lengths spans) {
    std::sort(spans.begin(), spans.end(),
              [](const SizeSpan& p, const SizeSpan& q) { return p.low < q.low; });
    Lengths united;
    for (const SizeSpan& span : spans) {
        if (!united.empty() && span.low <= united.back().high + 1) {
            united.back().high = std::max(united.back().high, span.high);
        } else {
            united.push_back(span);
        }
    }
    return united;
}

// The lengths in both, each ascending and apart.
Lengths Meet(const Lengths& a, const Lengths& b) {
    Lengths both;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const SizeSpan meet{.low = std::max(a[i].low, b[j].low),
                            .high = std::min(a[i].high, b[j].high)};
        if (meet.low <= meet.high) {
            both.push_back(meet);
        }
        if (a[i].high < b[j].high) {
            ++i;
        } else {
            ++j;
        }
    }
    return both;
}

class InsertionSweep {
  public:
    InsertionSweep(std::vector<LaneFit>& lanes, const ChangeSearch& search,
                   ChangeRecorder& recorder)
        : lanes_(lanes), search_(search), recorder_(recorder), runs_(lanes.size()) {}

    void Run();

  private:
    std::vector<int64_t> Breaks() const;
    void Prepare(std::size_t lane, int64_t xLow);
    Lengths LaneLengths(std::size_t lane, int64_t x, int64_t& cutFrom) const;
    int64_t FewestCut(std::size_t lane, int64_t x, const InsertCut*& best) const;
    void Explain(int64_t x, const Lengths& common);

    std::vector<LaneFit>& lanes_;
    const ChangeSearch& search_;
    ChangeRecorder& recorder_;
    std::vector<LaneRun> runs_;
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
        run.grownLengths = United(std::move(run.grownLengths));
    }
    if (cuts.SiteLength() > 0) {
        run.cuts = InsertCuts(fit, run.first, run.last, run.whole, cuts.Linear() && run.first == 0);
    }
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

// The lengths D the lane allows after x: those its grown fragment fits,
// and, when its entry may cut the insert, every D from the fewest up.
Lengths InsertionSweep::LaneLengths(std::size_t lane, int64_t x, int64_t& cutFrom) const {
    const LaneRun& run = runs_[lane];
    const InsertCut* best = nullptr;
    cutFrom = FewestCut(lane, x, best);
    if (best == nullptr) {
        cutFrom = kUnbounded;
        return run.grownLengths;
    }
    // Every D from the fewest up, with the grown fragment's below it.
    Lengths lengths;
    SizeSpan from{.low = cutFrom, .high = kUnbounded};
    for (const SizeSpan& d : run.grownLengths) {
        if (d.high + 1 < cutFrom) {
            lengths.push_back(d);
        } else {
            from.low = std::min(from.low, d.low);
            break;
        }
    }
    lengths.push_back(from);
    return lengths;
}

void InsertionSweep::Run() {
    const int64_t n = lanes_.front().Cuts().Length();
    const std::vector<int64_t> breaks = Breaks();
    std::vector<int64_t> cutFrom(lanes_.size());
    for (std::size_t b = 0; b < breaks.size(); ++b) {
        const int64_t xLow = breaks[b];
        const int64_t xHigh = b + 1 < breaks.size() ? breaks[b + 1] - 1 : n;
        for (std::size_t lane = 0; lane < lanes_.size(); ++lane) {
            Prepare(lane, xLow);
        }
        for (int64_t x = xLow; x <= xHigh; ++x) {
            Lengths common{search_.size ? SizeSpan{.low = *search_.size, .high = *search_.size}
                                        : SizeSpan{.low = 1, .high = kUnbounded}};
            for (std::size_t lane = 0; lane < lanes_.size() && !common.empty(); ++lane) {
                common = Meet(common, LaneLengths(lane, x, cutFrom[lane]));
            }
            if (!common.empty()) {
                recorder_.AddPlaces(x, x);
                Explain(x, common);
            }
        }
    }
}

// Each lane's ways of taking the insertion with the lengths all lanes
// allow after x.
void InsertionSweep::Explain(int64_t x, const Lengths& common) {
    for (std::size_t lane = 0; lane < lanes_.size(); ++lane) {
        LaneFit& fit = lanes_[lane];
        const LaneRun& run = runs_[lane];
        LaneExplanation explanation{.kind = ChangeKind::Insertion};
        std::optional<SizeSpan> touched;
        if (fit.Cuts().FragmentCount() > 0) {
            explanation.changed = run.whole ? fit.RunSizes(0, fit.Cuts().FragmentCount())
                                            : fit.RunSizes(run.first, run.last);
            touched = {.low = explanation.changed.front(), .high = explanation.changed.back()};
        }
        for (const FitOption& option : run.grown) {
            const Lengths fits =
                Meet(common,
                     {{.low = option.sizes.low - run.span, .high = option.sizes.high - run.span}});
            if (!fits.empty()) {
                explanation.band = option.band;
                explanation.sizeLow = fits.front().low;
                explanation.sizeHigh = fits.back().high;
                recorder_.AddExplanation(lane, explanation, touched);
            }
        }
        const InsertCut* best = nullptr;
        const int64_t from = FewestCut(lane, x, best);
        const Lengths cut =
            best == nullptr ? Lengths{} : Meet(common, {{.low = from, .high = kUnbounded}});
        if (!cut.empty()) {
            explanation.band.reset();
            explanation.junctionBands = {best->leftBand, best->rightBand};
            if (run.whole) {
                explanation.junctionBands.pop_back();
            }
            explanation.insertTakesBands = best->spares > 0;
            explanation.sizeLow = cut.front().low;
            explanation.sizeHigh = cut.back().high;
            recorder_.AddExplanation(lane, explanation, touched);
        }
    }
}

}  // namespace

void SearchInsertions(std::vector<LaneFit>& lanes, const ChangeSearch& search,
                      ChangeRecorder& recorder) {
    if (!lanes.empty() && lanes.front().Cuts().Length() > 0) {
        InsertionSweep(lanes, search, recorder).Run();
    }
}

}  // namespace tessaly
