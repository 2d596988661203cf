// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/indel_search.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace tessaly {
namespace {

constexpr int64_t kUnbounded = std::numeric_limits<int64_t>::max() / 4;

// The changes a set of lanes allows over a stretch of places x: D between
// two bounds, and x + D between two bounds (a deletion's last base, plus
// one, must stay before the next cut that survives).
struct ChangeArea {
    int64_t xLow = 0;
    int64_t xHigh = 0;
    int64_t dLow = 1;
    int64_t dHigh = kUnbounded;
    int64_t sumLow = -kUnbounded;
    int64_t sumHigh = kUnbounded;

    ChangeArea Within(const ChangeArea& other) const {
        return {.xLow = std::max(xLow, other.xLow),
                .xHigh = std::min(xHigh, other.xHigh),
                .dLow = std::max(dLow, other.dLow),
                .dHigh = std::min(dHigh, other.dHigh),
                .sumLow = std::max(sumLow, other.sumLow),
                .sumHigh = std::min(sumHigh, other.sumHigh)};
    }
    // The places x for which some D fits.
    SizeSpan Places() const {
        return {.low = std::max(xLow, sumLow - dHigh), .high = std::min(xHigh, sumHigh - dLow)};
    }
    SizeSpan Lengths() const {
        return {.low = std::max(dLow, sumLow - xHigh), .high = std::min(dHigh, sumHigh - xLow)};
    }
    bool Empty() const {
        const SizeSpan places = Places();
        return dLow > dHigh || sumLow > sumHigh || places.low > places.high;
    }
};

// One way a lane allows the change: the run of its fragments the change
// replaces, the size they span, and the area of changes it allows.
struct LanePiece {
    int64_t first = 0;
    int64_t last = 0;
    int64_t span = 0;
    ChangeArea area;
};

class IndelSweep {
  public:
    IndelSweep(std::vector<LaneFit>& lanes, ChangeKind kind, const ChangeSearch& search,
               ChangeRecorder& recorder)
        : lanes_(lanes), kind_(kind), search_(search), recorder_(recorder) {}

    void Run();

  private:
    std::vector<int64_t> Breaks() const;
    bool PiecesOf(std::size_t lane, int64_t xLow, int64_t xHigh, std::vector<LanePiece>& pieces);
    void AddInsertionPieces(std::size_t lane, const ChangeArea& stretch,
                            std::vector<LanePiece>& pieces);
    void AddDeletionPieces(std::size_t lane, const ChangeArea& stretch,
                           std::vector<LanePiece>& pieces);
    void Combine(std::size_t lane, const ChangeArea& area);
    void Record(const ChangeArea& area);
    // The formed fragment's size for length D.
    int64_t Formed(const LanePiece& piece, int64_t length) const {
        return kind_ == ChangeKind::Insertion ? piece.span + length : piece.span - length;
    }

    std::vector<LaneFit>& lanes_;
    ChangeKind kind_;
    const ChangeSearch& search_;
    ChangeRecorder& recorder_;
    std::vector<std::vector<LanePiece>> pieces_;
    std::vector<const LanePiece*> chosen_;
};

// The places from which some lane's run around the change is another: for
// an insertion after x where x passes a cut, or x - m + 1 (the start of the
// first occurrence it cannot break into) does; for a deletion from x where
// x - m + 1 passes a cut beyond it.
std::vector<int64_t> IndelSweep::Breaks() const {
    const int64_t n = lanes_.front().Cuts().Length();
    std::vector<int64_t> breaks{1};
    for (const LaneFit& lane : lanes_) {
        const LaneCuts& cuts = lane.Cuts();
        const int64_t m = cuts.SiteLength();
        for (int64_t i = 0; i < cuts.Count(); ++i) {
            const int64_t cut = cuts.At(i);
            const std::vector<int64_t> moves = kind_ == ChangeKind::Insertion
                                                   ? std::vector<int64_t>{cut, cut + m - 1}
                                                   : std::vector<int64_t>{cut + m};
            for (int64_t x : moves) {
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

void IndelSweep::Run() {
    const int64_t n = lanes_.front().Cuts().Length();
    for (const LaneFit& lane : lanes_) {
        if (lane.Cuts().FragmentCount() == 0) {
            return;  // an uncut circle stays uncut, and shows no band
        }
    }
    const std::vector<int64_t> breaks = Breaks();
    pieces_.assign(lanes_.size(), {});
    chosen_.assign(lanes_.size(), nullptr);
    for (std::size_t b = 0; b < breaks.size(); ++b) {
        const int64_t xLow = breaks[b];
        const int64_t xHigh = b + 1 < breaks.size() ? breaks[b + 1] - 1 : n;
        bool every = true;
        for (std::size_t lane = 0; lane < lanes_.size() && every; ++lane) {
            every = PiecesOf(lane, xLow, xHigh, pieces_[lane]);
        }
        if (every) {
            ChangeArea stretch{.xLow = xLow, .xHigh = xHigh};
            if (search_.size) {
                stretch.dLow = stretch.dHigh = *search_.size;
            }
            if (kind_ == ChangeKind::Deletion) {
                stretch.dHigh = std::min(stretch.dHigh, n - 1);
            }
            Combine(0, stretch);
        }
    }
}

bool IndelSweep::PiecesOf(std::size_t lane, int64_t xLow, int64_t xHigh,
                          std::vector<LanePiece>& pieces) {
    pieces.clear();
    const ChangeArea stretch{.xLow = xLow, .xHigh = xHigh};
    if (kind_ == ChangeKind::Insertion) {
        AddInsertionPieces(lane, stretch, pieces);
    } else {
        AddDeletionPieces(lane, stretch, pieces);
    }
    return !pieces.empty();
}

// After x the occurrences starting at x - m + 2 .. x are broken into; the
// fragment formed runs from the last cut before them to the first after x
// and grows by D.
void IndelSweep::AddInsertionPieces(std::size_t lane, const ChangeArea& stretch,
                                    std::vector<LanePiece>& pieces) {
    LaneFit& fit = lanes_[lane];
    const LaneCuts& cuts = fit.Cuts();
    const int64_t first = cuts.LastAtMost(stretch.xLow - cuts.SiteLength() + 1);
    const int64_t last = cuts.FirstAfter(stretch.xLow);
    if (!cuts.Linear() && last - first > cuts.Count()) {
        return;  // every cut of the circle broken into
    }
    const int64_t span = cuts.At(last) - cuts.At(first);
    for (const SizeSpan& sizes : fit.OneFormed(first, last).sizes) {
        ChangeArea area{.xLow = stretch.xLow,
                        .xHigh = stretch.xHigh,
                        .dLow = std::max<int64_t>(1, sizes.low - span),
                        .dHigh = sizes.high - span};
        if (area.dLow <= area.dHigh) {
            pieces.push_back({.first = first, .last = last, .span = span, .area = area});
        }
    }
}

// From x the occurrences starting at x - m + 1 .. y (y = x + D - 1, the
// last base deleted) are gone; the fragment formed runs from the last cut
// before them to the first after y, less D. Runs are tried growing to the
// right until two bands lose every fragment that could hold them.
void IndelSweep::AddDeletionPieces(std::size_t lane, const ChangeArea& stretch,
                                   std::vector<LanePiece>& pieces) {
    LaneFit& fit = lanes_[lane];
    const LaneCuts& cuts = fit.Cuts();
    const int64_t n = cuts.Length();
    const int64_t first = cuts.LastAtMost(stretch.xLow - cuts.SiteLength());
    const int64_t end = cuts.Linear() ? cuts.Count() - 1 : first + cuts.Count();
    for (int64_t last = first + 1; last <= end; ++last) {
        // The last base deleted lies from cut last - 1 to just before cut last.
        if (!cuts.Linear() && cuts.At(last - 1) > stretch.xHigh + n - 2) {
            break;
        }
        const RunFit& run = fit.OneFormed(first, last, cuts.Linear() && first == 0);
        if (run.uncovered > 1) {
            break;
        }
        const int64_t span = cuts.At(last) - cuts.At(first);
        for (const SizeSpan& sizes : run.sizes) {
            ChangeArea area{.xLow = stretch.xLow,
                            .xHigh = stretch.xHigh,
                            .dLow = std::max<int64_t>(1, span - sizes.high),
                            .dHigh = span - sizes.low,
                            .sumLow = cuts.At(last - 1) + 1,
                            .sumHigh = cuts.At(last)};
            if (!area.Empty()) {
                pieces.push_back({.first = first, .last = last, .span = span, .area = area});
            }
        }
    }
}

void IndelSweep::Combine(std::size_t lane, const ChangeArea& area) {
    if (lane == lanes_.size()) {
        Record(area);
        return;
    }
    for (const LanePiece& piece : pieces_[lane]) {
        const ChangeArea both = area.Within(piece.area);
        if (!both.Empty()) {
            chosen_[lane] = &piece;
            Combine(lane + 1, both);
        }
    }
}

void IndelSweep::Record(const ChangeArea& area) {
    const SizeSpan places = area.Places();
    const SizeSpan lengths = area.Lengths();
    recorder_.AddPlaces(places.low, places.high);
    for (std::size_t lane = 0; lane < lanes_.size(); ++lane) {
        const LanePiece& piece = *chosen_[lane];
        LaneFit& fit = lanes_[lane];
        const bool nothing = fit.Cuts().Linear() && piece.first == 0;
        const RunFit& run = fit.OneFormed(piece.first, piece.last, nothing);
        LaneExplanation explanation{.kind = kind_,
                                    .changed = fit.RunSizes(piece.first, piece.last)};
        const SizeSpan touched{.low = explanation.changed.front(),
                               .high = explanation.changed.back()};
        const int64_t formedA = Formed(piece, lengths.low);
        const int64_t formedB = Formed(piece, lengths.high);
        const int64_t formedLow = std::min(formedA, formedB);
        const int64_t formedHigh = std::max(formedA, formedB);
        for (const FitOption& option : run.options) {
            const int64_t low = std::max(formedLow, option.sizes.low);
            const int64_t high = std::min(formedHigh, option.sizes.high);
            if (low > high) {
                continue;
            }
            explanation.band = option.band;
            const int64_t d1 =
                kind_ == ChangeKind::Insertion ? low - piece.span : piece.span - high;
            const int64_t d2 =
                kind_ == ChangeKind::Insertion ? high - piece.span : piece.span - low;
            explanation.sizeLow = d1;
            explanation.sizeHigh = d2;
            recorder_.AddExplanation(lane, explanation, touched);
        }
    }
}

}  // namespace

void SearchInsertions(std::vector<LaneFit>& lanes, const ChangeSearch& search,
                      ChangeRecorder& recorder) {
    if (!lanes.empty()) {
        IndelSweep(lanes, ChangeKind::Insertion, search, recorder).Run();
    }
}

void SearchDeletions(std::vector<LaneFit>& lanes, const ChangeSearch& search,
                     ChangeRecorder& recorder) {
    if (!lanes.empty()) {
        IndelSweep(lanes, ChangeKind::Deletion, search, recorder).Run();
    }
}

}  // namespace tessaly
