// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/indel_search.h"

#include "analysis/change_area.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tessaly {
namespace {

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
            Combine(0, stretch);
        }
    }
}

bool IndelSweep::PiecesOf(std::size_t lane, int64_t xLow, int64_t xHigh,
                          std::vector<LanePiece>& pieces) {
    pieces.clear();
    const ChangeArea stretch{.xLow = xLow, .xHigh = xHigh};
    AddInsertionPieces(lane, stretch, pieces);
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

}  // namespace tessaly
