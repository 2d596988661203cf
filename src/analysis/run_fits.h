// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "analysis/band_matching.h"
#include "analysis/band_states.h"
#include "analysis/lane_cuts.h"

namespace tessaly {

// One size the fragment a change forms may have for the lane to explain
// its bands, and where it then is: in `band`, or (none) too short to show.
// A formed fragment of size 0 is no fragment at all.
struct FitOption {
    SizeSpan sizes;
    std::optional<int64_t> band{};
};

// A run of a lane's fragments replaced by one: the sizes that one may have.
struct RunFit {
    std::vector<FitOption> options;
    // The options' sizes united, ascending and apart.
    std::vector<SizeSpan> sizes;
    // Bands that none of the fragments left outside the run may hold. It
    // only grows as the run does; from two on no single formed fragment
    // can help.
    int64_t uncovered = 0;
    // Some fragment outside the run that would show is held by no band.
    bool strayOutside = false;
};

// A run of a lane's fragments replaced by two (a join's left and right
// fragments): the sizes they may have together, each option a union of
// spans for either.
struct PairOption {
    std::vector<SizeSpan> left;
    std::vector<SizeSpan> right;
};
struct PairFit {
    std::vector<PairOption> options;
};

// A read lane against the digest of the loaded molecule: which runs of its
// fragments a change may replace, and by what, for the lane to explain the
// bands the gel shows.
class LaneFit {
  public:
    LaneFit(LaneCuts cuts, std::vector<int64_t> bands, const BandReading& reading);

    const LaneCuts& Cuts() const { return cuts_; }
    std::span<const int64_t> Bands() const { return bands_; }
    std::span<const int64_t> Predicted() const { return sorted_; }
    bool UnchangedExplains() const { return unchangedExplains_; }
    const BandReading& Reading() const { return reading_; }

    // The fragments from cut `first` to cut `last` replaced by one, which
    // may also be no fragment at all when `mayFormNothing`. Remembered.
    const RunFit& OneFormed(int64_t first, int64_t last, bool mayFormNothing = false);

    // The fragments from cut `first` to cut `last` replaced by two, the
    // left of which may also be no fragment when `leftMayBeNothing`.
    // Remembered.
    const PairFit& TwoFormed(int64_t first, int64_t last, bool leftMayBeNothing);

    // Whether the fragments from cut `first` to cut `last`, replaced by
    // `formed`, explain the bands.
    bool FormedExplain(int64_t first, int64_t last, std::span<const int64_t> formed);

    // Forgets the runs remembered: a search that has moved past them.
    void ForgetRuns() {
        fits_.clear();
        pairs_.clear();
    }

    // The fragments outside the run from cut `first` to cut `last`,
    // ascending; false when one of them that would show fits no band.
    bool OutsideOf(int64_t first, int64_t last, std::vector<int64_t>& outside) const {
        return Outside(first, last, outside);
    }

    // The sizes of the fragments from cut `first` to cut `last`, ascending.
    std::vector<int64_t> RunSizes(int64_t first, int64_t last) const;

  private:
    // The fragments outside the run, ascending; false when one of them is
    // a fragment no band may hold that would have to show.
    bool Outside(int64_t first, int64_t last, std::vector<int64_t>& outside) const;
    bool StrayOutside(int64_t first, int64_t last) const;
    // Whether the fragments outside the run explain the bands on their own.
    bool OutsideExplains(int64_t first, int64_t last);
    int64_t UncoveredOutside(int64_t first, int64_t last);
    RunFit Fit(int64_t first, int64_t last, bool mayFormNothing);
    PairFit Pair(int64_t first, int64_t last, bool leftMayBeNothing);
    uint64_t RunKey(int64_t first, int64_t last, bool flag) const;
    std::vector<SizeSpan> AnySize(bool mayBeNothing) const;

    LaneCuts cuts_;
    std::vector<int64_t> bands_;  // ascending
    BandReading reading_;
    std::vector<int64_t> sorted_;   // the fragments' sizes, ascending
    std::vector<int64_t> holders_;  // per band: fragments it may hold
    struct BandIndices {
        int64_t first = 0;
        int64_t end = 0;
    };
    std::vector<BandIndices> fragmentBands_;  // per fragment: the bands that may hold it
    int64_t strays_ = 0;                      // fragments no band may hold that would show
    bool unchangedExplains_ = false;
    std::unordered_map<uint64_t, RunFit> fits_;
    std::unordered_map<uint64_t, PairFit> pairs_;
    std::vector<int64_t> scratch_;
    // The band matching's states over every fragment, made when first asked.
    std::optional<BandStates> states_;
};

}  // namespace tessaly
