// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/changed_digests.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "analysis/lane_cuts.h"
#include "analysis/site_finder.h"

namespace tessaly {
namespace {

// Bounds that keep the digests few on a genome of many candidate
// stretches: the stretches read, the fragments read in each, the lengths
// of each kind tried and the mutants whose letters are digested.
constexpr std::size_t kStretchesRead = 16;
constexpr int64_t kFragmentsPerStretch = 8;
constexpr std::size_t kLengthsTried = 8;
constexpr std::size_t kMutantsDigested = 48;

// The lengths D the lanes explained were found with, each explanation's
// own (united, two ranges may hold a gap that fits nothing). An insert cut
// into pieces tells nothing of the fragment it grows.
struct ChangeLengths {
    std::vector<SizeSpan> insertion;
    std::vector<SizeSpan> deletion;
    bool baseChange = false;
};

void AddLengths(std::vector<SizeSpan>& lengths, SizeSpan span) {
    if (lengths.size() < kLengthsTried &&
        std::find(lengths.begin(), lengths.end(), span) == lengths.end()) {
        lengths.push_back(span);
    }
}

ChangeLengths LengthsOf(const LocatedChange& located) {
    ChangeLengths lengths;
    for (const LaneFinding& lane : located.lanes) {
        for (const LaneExplanation& explanation : lane.explanations) {
            const SizeSpan span{explanation.sizeLow, explanation.sizeHigh};
            if (explanation.kind == ChangeKind::BaseChange) {
                lengths.baseChange = true;
            } else if (explanation.kind == ChangeKind::Deletion) {
                AddLengths(lengths.deletion, span);
            } else if (explanation.junctionBands.empty() && explanation.sizeHigh < kAnyLonger) {
                AddLengths(lengths.insertion, span);
            }
        }
    }
    return lengths;
}

// The candidate places of one stretch that one fragment of the lane holds.
struct HeldPlaces {
    int64_t fragment = 0;  // among 0..FragmentCount()-1
    int64_t first = 0;
    int64_t last = 0;
    std::size_t stretch = 0;
};

std::vector<HeldPlaces> PlacesByFragment(const LaneCuts& cuts, const RegionList& candidates) {
    std::vector<HeldPlaces> held;
    if (cuts.FragmentCount() == 0) {
        return held;
    }
    for (std::size_t i = 0; i < std::min(candidates.size(), kStretchesRead); ++i) {
        const Region& stretch = candidates[i];
        const int64_t first = cuts.LastAtMost(stretch.First);
        const int64_t last =
            std::min(cuts.LastAtMost(stretch.Last), first + kFragmentsPerStretch - 1);
        for (int64_t k = first; k <= last; ++k) {
            held.push_back({cuts.Wrapped(k), std::max<int64_t>(stretch.First, cuts.At(k)),
                            std::min<int64_t>(stretch.Last, cuts.At(k + 1) - 1), i});
        }
    }
    return held;
}

LaneCuts CutsOf(const std::string& site, const Sequence& letters, const DigestOptions& digest) {
    PositionTable occurrences;
    FindSites(site, letters, nullptr, occurrences, digest);
    return {occurrences, SequenceLength(letters), static_cast<int64_t>(site.size())};
}

std::vector<int64_t> FragmentSizes(const LaneCuts& cuts) {
    std::vector<int64_t> sizes;
    for (int64_t k = 0; k < cuts.FragmentCount(); ++k) {
        sizes.push_back(cuts.FragmentSize(k));
    }
    return sizes;
}

class DigestsMayGive {
  public:
    explicit DigestsMayGive(const LaneCuts& cuts) : cuts_(cuts), sizes_(FragmentSizes(cuts)) {
        AddLetters(sizes_);
    }

    // A digest of the mutant's letters.
    void AddLetters(std::vector<int64_t> fragments) {
        std::sort(fragments.begin(), fragments.end());
        digests_.push_back({std::move(fragments)});
    }

    // The `run` fragments from `k` on become one, `sign` times the lengths
    // longer: at the shortest length, the longest and the one between, as
    // the places the lengths were found at may each allow only some.
    void AddChanged(int64_t k, int64_t run, SizeSpan lengths, int64_t sign) {
        const int64_t spanned = RunSize(k, run);
        if (spanned < 0) {
            return;
        }
        const SizeSpan sizes = sign > 0 ? SizeSpan{spanned + lengths.low, spanned + lengths.high}
                                        : SizeSpan{spanned - lengths.high, spanned - lengths.low};
        if (sizes.high <= 0) {
            return;
        }
        const SizeSpan shown{std::max<int64_t>(sizes.low, 1), sizes.high};
        const int64_t middle = lengths.low + (lengths.high - lengths.low) / 2;
        Add(k, run, spanned + sign * middle, shown);
        if (lengths.low != middle) {
            Add(k, run, spanned + sign * lengths.low, shown);
        }
        if (lengths.high != middle) {
            Add(k, run, spanned + sign * lengths.high, shown);
        }
    }

    std::vector<ChangedDigest> Digests() && { return std::move(digests_); }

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
            if ((i - k + count) % count >= run) {
                fragments.push_back(sizes_[static_cast<std::size_t>(i)]);
            }
        }
        fragments.push_back(formed);
        std::sort(fragments.begin(), fragments.end());
        digests_.push_back({std::move(fragments), formed, formedSizes});
    }

    const LaneCuts& cuts_;
    std::vector<int64_t> sizes_;
    std::vector<ChangedDigest> digests_;
};

void AddGrownAndShrunk(DigestsMayGive& digests, const std::vector<HeldPlaces>& held,
                       const ChangeLengths& lengths) {
    for (const HeldPlaces& places : held) {
        for (const SizeSpan& span : lengths.insertion) {
            for (const int64_t run : {1, 2}) {
                digests.AddChanged(places.fragment, run, span, +1);
            }
        }
        for (const SizeSpan& span : lengths.deletion) {
            for (const int64_t run : {1, 2, 3}) {
                digests.AddChanged(places.fragment, run, span, -1);
            }
        }
        if (lengths.baseChange) {
            digests.AddChanged(places.fragment, 2, {0, 0}, +1);
        }
    }
}

// A known insert put in at the middle of each stretch of places, each way
// round that fits there, its letters digested.
void AddKnownInsert(DigestsMayGive& digests, const std::vector<HeldPlaces>& held,
                    const Sequence& sequence, const ReadLane& lane, const LocatedChange& located,
                    const DigestOptions& digest, const std::string& insert) {
    std::size_t digested = 0;
    for (const HeldPlaces& places : held) {
        const Orientations ways = places.stretch < located.orientations.size()
                                      ? located.orientations[places.stretch]
                                      : Orientations{true, true};
        const auto x = static_cast<std::size_t>(places.first + (places.last - places.first) / 2);
        for (const bool reversed : {false, true}) {
            if (digested == kMutantsDigested || !(reversed ? ways.reversed : ways.asWritten)) {
                continue;
            }
            const Sequence mutant = sequence.substr(0, x) +
                                    (reversed ? ReverseComplement(insert) : insert) +
                                    sequence.substr(x);
            digests.AddLetters(FragmentSizes(CutsOf(lane.site, mutant, digest)));
            ++digested;
        }
    }
}

}  // namespace

std::vector<ChangedDigest> DigestsAtCandidates(const Sequence& sequence, const ReadLane& lane,
                                               const LocatedChange& located,
                                               const DigestOptions& digest,
                                               const ChangeSearch& search) {
    const LaneCuts cuts = CutsOf(lane.site, sequence, digest);
    const std::vector<HeldPlaces> held = PlacesByFragment(cuts, located.candidates);
    DigestsMayGive digests(cuts);
    AddGrownAndShrunk(digests, held, LengthsOf(located));
    if (search.insert) {
        AddKnownInsert(digests, held, sequence, lane, located, digest, *search.insert);
    }
    return std::move(digests).Digests();
}

}  // namespace tessaly
