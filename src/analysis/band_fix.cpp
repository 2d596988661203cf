// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/band_fix.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "analysis/change_locator.h"
#include "analysis/changed_digests.h"

namespace tessaly {
namespace {

// Locate is asked to confirm this many fixes at most: each asks it once.
constexpr std::size_t kFixesConfirmed = 64;

// A fix to try: what it says and the lane's bands with it made.
struct Attempt {
    BandFix fix;
    // Ascending, as SortedFragmentsExplainBands needs: Without and With both keep the order they
    // are given.
    std::vector<int64_t> bands;
};

// Takes an index, not a size, so that of two equal bands only one goes. The index must be below
// the size of `bands`.
std::vector<int64_t> Without(const std::vector<int64_t>& bands, std::size_t band) {
    std::vector<int64_t> rest = bands;
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(band));
    return rest;
}

// `bands` must come in ascending; the new one goes in after any equal to it, so 500 put into {300,
// 500, 800} gives {300, 500, 500, 800}.
std::vector<int64_t> With(std::vector<int64_t> bands, int64_t band) {
    bands.insert(std::upper_bound(bands.begin(), bands.end(), band), band);
    return bands;
}

// Per fragment of a digest: the bands (indices into the lane's, which
// run together round the fragment's size) that may hold it.
struct Holders {
    std::size_t first = 0;
    // One past the last; equal to `first` when no band may hold the fragment.
    std::size_t end = 0;
};

// The result runs parallel to `given.fragments`, which lets Unheld read both with one index. The
// searches need `bands` ascending.
std::vector<Holders> HoldersOf(const ChangedDigest& given, const std::vector<int64_t>& bands,
                               const BandReading& reading) {
    std::vector<Holders> holders;
    for (const int64_t fragment : given.fragments) {
        // The test for bands below the fragment keeps the too large ones out, so the predicate
        // turns from true to false just once. With a tolerance of 7 000, fragment 1000 takes bands
        // up to 70 off: in {900, 950, 1050, 1100} that gives first 1 and end 3.
        const auto first = std::partition_point(bands.begin(), bands.end(), [&](int64_t band) {
            return band < fragment && !BandHolds(band, fragment, reading);
        });
        const auto end = std::partition_point(
            first, bands.end(), [&](int64_t band) { return BandHolds(band, fragment, reading); });
        holders.push_back({static_cast<std::size_t>(first - bands.begin()),
                           static_cast<std::size_t>(end - bands.begin())});
    }
    return holders;
}

// The fragments of a digest that would show and that no band but `spared`
// (none: the lane's size) holds: the sizes a band moved or added would
// have to take.
std::vector<int64_t> Unheld(const ChangedDigest& given, const std::vector<Holders>& holders,
                            std::size_t spared, const BandReading& reading) {
    std::vector<int64_t> unheld;
    for (std::size_t i = 0; i < given.fragments.size(); ++i) {
        const Holders& held = holders[i];
        // With `spared` equal to the number of bands the second case can't arise, as `first` of a
        // run that isn't empty is a real index.
        const bool none =
            held.end == held.first || (held.end == held.first + 1 && held.first == spared);
        const int64_t fragment = given.fragments[i];
        // A short fragment may be missing from the lane, so it calls for no band. Equal fragments
        // are listed once, or each would give the same attempt again.
        if (none && fragment >= reading.smallest &&
            std::find(unheld.begin(), unheld.end(), fragment) == unheld.end()) {
            unheld.push_back(fragment);
        }
    }
    return unheld;
}

// Compares by size alone: a fragment as long as the formed one gets the formed one's span, any
// other a span of its single size.
SizeSpan SizesOf(const ChangedDigest& given, int64_t fragment) {
    return given.formed == fragment ? given.formedSizes : SizeSpan{fragment, fragment};
}

// The digests with the bands that may hold each of their fragments.
struct HeldDigest {
    // Only a reference, so the digests must outlive this; in Attempts they belong to the caller.
    const ChangedDigest& digest;
    std::vector<Holders> holders;
};

void AddTakenAway(std::vector<Attempt>& attempts, const std::vector<HeldDigest>& digests,
                  const std::vector<int64_t>& bands, const BandReading& reading) {
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const std::vector<int64_t> rest = Without(bands, i);
        // One digest that explains the rest is enough, so a band gives at most one attempt here,
        // however many digests agree.
        if (std::any_of(digests.begin(), digests.end(), [&](const HeldDigest& given) {
                return SortedFragmentsExplainBands(given.digest.fragments, rest, reading);
            })) {
            attempts.push_back({{.kind = BandFixKind::TakeAway, .band = bands[i]}, rest});
        }
    }
}

void AddMoved(std::vector<Attempt>& attempts, const std::vector<HeldDigest>& digests,
              const std::vector<int64_t>& bands, const BandReading& reading) {
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const std::vector<int64_t> rest = Without(bands, i);
        for (const HeldDigest& given : digests) {
            // A fragment that shows and that no band but i holds must go to the moved band, so
            // only such sizes are tried as its new place.
            for (const int64_t fragment : Unheld(given.digest, given.holders, i, reading)) {
                std::vector<int64_t> moved = With(rest, fragment);
                // Other fragments or bands may still be left over. With fragments {500, 1200} and
                // bands {500, 900}, moving 500 to 1200 leaves fragment 500 unheld; only 900 moved
                // to 1200 passes.
                if (SortedFragmentsExplainBands(given.digest.fragments, moved, reading)) {
                    attempts.push_back({{.kind = BandFixKind::Move,
                                         .band = bands[i],
                                         .predicted = SizesOf(given.digest, fragment)},
                                        std::move(moved)});
                }
            }
        }
    }
}

void AddAdded(std::vector<Attempt>& attempts, const std::vector<HeldDigest>& digests,
              const std::vector<int64_t>& bands, const BandReading& reading) {
    for (const HeldDigest& given : digests) {
        // The number of bands as `spared` means none is: all the lane's bands stay, and only
        // fragments outside every one of them ask for a new one.
        for (const int64_t fragment : Unheld(given.digest, given.holders, bands.size(), reading)) {
            std::vector<int64_t> added = With(bands, fragment);
            if (SortedFragmentsExplainBands(given.digest.fragments, added, reading)) {
                attempts.push_back(
                    {{.kind = BandFixKind::Add, .predicted = SizesOf(given.digest, fragment)},
                     std::move(added)});
            }
        }
    }
}

// The fixes that make one of the digests explain the lane, the simplest
// first: a band taken away, then one moved, then one added; each band
// ascending.
std::vector<Attempt> Attempts(const std::vector<ChangedDigest>& digests,
                              const std::vector<int64_t>& bands, const BandReading& reading) {
    // Holders are worked out once per digest against the unchanged bands, then used again for each
    // band moved and for the added ones.
    std::vector<HeldDigest> held;
    held.reserve(digests.size());
    for (const ChangedDigest& given : digests) {
        held.push_back({given, HoldersOf(given, bands, reading)});
    }
    std::vector<Attempt> attempts;
    // FindBandFix returns the first attempt confirmed, so the order of these three calls decides
    // which kind of fix wins.
    AddTakenAway(attempts, held, bands, reading);
    AddMoved(attempts, held, bands, reading);
    AddAdded(attempts, held, bands, reading);
    return attempts;
}

}  // namespace

// Matching against the digests, the cheaper test, picks the attempts; LocateChange then checks
// them in turn with all the lanes, and the first to leave a candidate gives the result.
BandFix FindBandFix(const Sequence& sequence, const std::vector<ReadLane>& explained,
                    const LocatedChange& located, const ReadLane& lane, const DigestOptions& digest,
                    const BandReading& reading, const ChangeSearch& search) {
    std::vector<int64_t> bands = lane.bands;
    // Sorts a copy: the searches and the band indices in the attempts all refer to this ascending
    // order, not to that of `lane.bands`.
    std::sort(bands.begin(), bands.end());
    const std::vector<ChangedDigest> digests =
        DigestsAtCandidates(sequence, lane, located, digest, search);
    const std::vector<Attempt> attempts = Attempts(digests, bands, reading);
    std::set<std::vector<int64_t>> confirmed;
    // The lane under test goes last, and its bands are overwritten for each attempt while the
    // explained lanes stay as they are.
    std::vector<ReadLane> lanes = explained;
    lanes.push_back({lane.site, {}});
    for (const Attempt& attempt : attempts) {
        // Each new entry in the set stands for one call of LocateChange, so its size counts the
        // calls; repeated bands use up none of the limit.
        if (confirmed.size() == kFixesConfirmed) {
            break;
        }
        // Different digests can lead to the same bands. LocateChange would answer the same, so the
        // earliest attempt speaks for them.
        if (!confirmed.insert(attempt.bands).second) {
            continue;
        }
        lanes.back().bands = attempt.bands;
        if (!LocateChange(sequence, lanes, digest, reading, search).candidates.empty()) {
            return attempt.fix;
        }
    }
    // Also reached when the limit cuts the search short, so an empty fix doesn't prove that no
    // single band would do.
    return {};
}

}  // namespace tessaly
