// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/band_fix.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "analysis/change_locator.h"
#include "analysis/changed_digests.h"

namespace tessaly {
namespace {

// Locate is asked to confirm this many fixes at most: each asks it once.
constexpr std::size_t kFixesConfirmed = 64;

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
std::vector<int64_t> Unheld(const ChangedDigest& given, const std::vector<int64_t>& bands,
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

SizeSpan SizesOf(const ChangedDigest& given, int64_t fragment) {
    return given.formed == fragment ? given.formedSizes : SizeSpan{fragment, fragment};
}

// The fixes that make one of the digests explain the lane, the simplest
// first: a band taken away, then one moved, then one added; each band
// ascending.
std::vector<Attempt> Attempts(const std::vector<ChangedDigest>& digests,
                              const std::vector<int64_t>& bands, const BandReading& reading) {
    std::vector<Attempt> attempts;
    const auto explains = [&](const std::vector<int64_t>& tried) {
        return std::any_of(digests.begin(), digests.end(), [&](const ChangedDigest& given) {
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
        for (const ChangedDigest& given : digests) {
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
    for (const ChangedDigest& given : digests) {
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
        Attempts(DigestsAtCandidates(sequence, lane, located, digest, search), bands, reading);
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
