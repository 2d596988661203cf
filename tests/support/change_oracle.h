// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one-change model the long way round: every place, every change and
// every length tried, the mutant's digest formed from its occurrences and
// held against the bands.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/band_matching.h"
#include "analysis/change_model.h"
#include "domain/digest_options.h"
#include "domain/region.h"
#include "domain/sequence.h"
#include "support/oracles.h"

namespace tessaly::testing {

struct PlainChange {
    ChangeKind kind = ChangeKind::Insertion;
    int64_t place = 1;
    int64_t length = 0;  // D, for an insertion or deletion
    char letter = 'A';   // the new base, for a base change
    // An insertion's letters, when they are known; D is then their length.
    std::string inserted{};
};

// The digest's fragment sizes from its cuts (1-based, any order) on a
// molecule of n bases: a circle's gaps, none without a cut; a line's pieces
// between its ends and cuts.
inline std::vector<int64_t> PlainSizes(std::vector<int64_t> cuts, int64_t n, bool linear) {
    std::vector<int64_t> sizes;
    if (linear) {
        cuts.push_back(1);
        cuts.push_back(n + 1);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        sizes.push_back(cuts[i + 1] - cuts[i]);
    }
    if (!linear && !cuts.empty()) {
        sizes.push_back(cuts.front() + n - cuts.back());
    }
    return sizes;
}

// Whether the occurrence starting at `start` covers base `position`
// (1-based) and, with `andNext`, the base after it too.
inline bool PlainCovers(int64_t start, int64_t length, int64_t position, int64_t n, bool andNext) {
    for (int64_t k = 0; k + (andNext ? 1 : 0) < length; ++k) {
        if ((start + k - 1) % n + 1 == position) {
            return true;
        }
    }
    return false;
}

// The mutant's letters after a deletion: on a circle from the first base
// after it round to the last before it (only gaps matter there), on a line
// the bases before it and after it, in order.
inline Sequence PlainDeletedLetters(const Sequence& sequence, const DigestOptions& digest,
                                    const PlainChange& change) {
    const auto n = static_cast<int64_t>(sequence.size());
    Sequence mutant;
    if (digest.linear) {
        mutant = sequence.substr(0, static_cast<std::size_t>(change.place - 1)) +
                 sequence.substr(static_cast<std::size_t>(change.place - 1 + change.length));
        return mutant;
    }
    for (int64_t k = 0; k < n - change.length; ++k) {
        mutant.push_back(
            sequence[static_cast<std::size_t>((change.place - 1 + change.length + k) % n)]);
    }
    return mutant;
}

// The mutant's letters after an insertion of known letters after x.
inline Sequence PlainInsertedLetters(const Sequence& sequence, const PlainChange& change,
                                     const std::string& letters) {
    const auto x = static_cast<std::size_t>(change.place);
    return sequence.substr(0, x) + letters + sequence.substr(x);
}

inline std::vector<int64_t> PlainDigestOfLetters(const std::string& site, const Sequence& mutant,
                                                 const DigestOptions& digest) {
    return PlainSizes(PlainDigestSites(site, mutant, digest), static_cast<int64_t>(mutant.size()),
                      digest.linear);
}

// An insertion of letters not known: the inserted bases as if they held
// no site. (What an insert of unknown letters may do besides is the
// search's to try.)
inline std::vector<int64_t> PlainSiteFreeInsertion(const std::string& site,
                                                   const Sequence& sequence,
                                                   const DigestOptions& digest,
                                                   const PlainChange& change) {
    const auto n = static_cast<int64_t>(sequence.size());
    const auto length = static_cast<int64_t>(site.size());
    std::vector<int64_t> kept;
    for (const int64_t start : PlainDigestSites(site, sequence, digest)) {
        // Inserted after x: an occurrence holding x and x + 1 is broken.
        if (!PlainCovers(start, length, change.place, n, true)) {
            kept.push_back(start <= change.place ? start : start + change.length);
        }
    }
    return PlainSizes(kept, n + change.length, digest.linear);
}

// The mutant's digest: that of its letters wherever they are known.
inline std::vector<int64_t> PlainMutantDigest(const std::string& site, const Sequence& sequence,
                                              const DigestOptions& digest,
                                              const PlainChange& change) {
    switch (change.kind) {
        case ChangeKind::BaseChange: {
            Sequence mutant = sequence;
            mutant[static_cast<std::size_t>(change.place - 1)] = change.letter;
            return PlainDigestOfLetters(site, mutant, digest);
        }
        case ChangeKind::Deletion:
            return PlainDigestOfLetters(site, PlainDeletedLetters(sequence, digest, change),
                                        digest);
        case ChangeKind::Insertion:
            break;
    }
    if (!change.inserted.empty()) {
        return PlainDigestOfLetters(site, PlainInsertedLetters(sequence, change, change.inserted),
                                    digest);
    }
    return PlainSiteFreeInsertion(site, sequence, digest, change);
}

// Whether the fragments explain the bands with some bands left to
// fragments from within an insert, one each of a size the band holds, all
// of them spanning at most `within` bases (the rest may be missing).
inline bool PlainExplainsWithInsertPieces(std::vector<int64_t> fragments,
                                          std::vector<int64_t> bands, const BandReading& reading,
                                          int64_t within) {
    std::sort(fragments.begin(), fragments.end());
    std::sort(bands.begin(), bands.end());
    for (uint32_t subset = 0; subset < (1U << bands.size()); ++subset) {
        std::vector<std::size_t> spared;
        int64_t spanned = 0;
        for (std::size_t band = 0; band < bands.size(); ++band) {
            if ((subset >> band) & 1U) {
                spared.push_back(band);
                spanned += std::max<int64_t>(SizesBandHolds(bands[band], reading).low, 1);
            }
        }
        if (spanned <= within && SortedFragmentsExplainBands(fragments, bands, reading, spared)) {
            return true;
        }
    }
    return false;
}

// An insert of unknown letters that the lane's entry cuts: every first
// cut c1 and last cut cJ among the mutant's bases x - m + 2 .. x + D (those
// an occurrence holding an inserted base starts at), and between them
// fragments from within the insert, which take bands their sizes fit or
// are missing.
inline bool PlainCutInsertExplains(const ReadLane& lane, const Sequence& sequence,
                                   const DigestOptions& digest, const BandReading& reading,
                                   const PlainChange& change) {
    const auto n = static_cast<int64_t>(sequence.size());
    const auto m = static_cast<int64_t>(lane.site.size());
    const int64_t x = change.place;
    const int64_t d = change.length;
    std::vector<int64_t> kept;
    for (const int64_t start : PlainDigestSites(lane.site, sequence, digest)) {
        if (!PlainCovers(start, m, x, n, true)) {
            kept.push_back(start <= x ? start : start + d);
        }
    }
    const int64_t from = digest.linear ? std::max<int64_t>(x - m + 2, 1) : x - m + 2;
    for (int64_t first = from; first <= x + d; ++first) {
        for (int64_t last = first; last <= x + d; ++last) {
            std::vector<int64_t> cuts = kept;
            const auto onMutant = [&](int64_t cut) {
                return ((cut - 1) % (n + d) + (n + d)) % (n + d) + 1;
            };
            cuts.push_back(onMutant(first));
            cuts.push_back(onMutant(last));
            std::vector<int64_t> fragments = PlainSizes(cuts, n + d, digest.linear);
            if (last > first) {
                fragments.erase(std::find(fragments.begin(), fragments.end(), last - first));
            }
            if (PlainExplainsWithInsertPieces(fragments, lane.bands, reading, last - first)) {
                return true;
            }
        }
    }
    return false;
}

inline bool PlainChangeExplains(const Sequence& sequence, const std::vector<ReadLane>& lanes,
                                const DigestOptions& digest, const BandReading& reading,
                                const PlainChange& change) {
    return std::all_of(lanes.begin(), lanes.end(), [&](const ReadLane& lane) {
        if (FragmentsExplainBands(PlainMutantDigest(lane.site, sequence, digest, change),
                                  lane.bands, reading)) {
            return true;
        }
        return change.kind == ChangeKind::Insertion && change.inserted.empty() &&
               !lane.site.empty() &&
               PlainCutInsertExplains(lane, sequence, digest, reading, change);
    });
}

// The longest insertion worth trying: any longer, the fragment it grows is
// too long for every band and too long to be missing; and an insert that
// is cut fits, if at all, with junction fragments no longer than a band
// holds and a fragment from within it for each band, no longer than the
// band holds either, whatever D beyond.
inline int64_t PlainLongestInsertion(const std::vector<ReadLane>& lanes,
                                     const BandReading& reading) {
    int64_t longest = reading.smallest;
    std::size_t bands = 0;
    for (const ReadLane& lane : lanes) {
        bands = std::max(bands, lane.bands.size());
        for (const int64_t band : lane.bands) {
            longest = std::max(longest, SizesBandHolds(band, reading).high);
        }
    }
    return (static_cast<int64_t>(bands) + 2) * longest + 1;
}

// Every change the search allows at place x.
inline std::vector<PlainChange> PlainChangesAt(const Sequence& sequence, int64_t x,
                                               const std::vector<ReadLane>& lanes,
                                               const DigestOptions& digest,
                                               const BandReading& reading,
                                               const ChangeSearch& search) {
    const auto n = static_cast<int64_t>(sequence.size());
    std::vector<PlainChange> changes;
    const auto lengths = [&](int64_t most) {
        std::vector<int64_t> all;
        for (int64_t d = 1; d <= most; ++d) {
            if (!search.size || *search.size == d) {
                all.push_back(d);
            }
        }
        return all;
    };
    if (search.insert) {
        for (const std::string& letters : {*search.insert, PlainOtherStrand(*search.insert)}) {
            changes.push_back({.kind = ChangeKind::Insertion,
                               .place = x,
                               .length = static_cast<int64_t>(letters.size()),
                               .inserted = letters});
        }
        return changes;
    }
    if (search.insertions) {
        // A length asked for is tried whatever it is: an insert cut into
        // pieces may be of any length.
        const std::vector<int64_t> tried = search.size
                                               ? std::vector<int64_t>{*search.size}
                                               : lengths(PlainLongestInsertion(lanes, reading));
        for (const int64_t d : tried) {
            changes.push_back({.kind = ChangeKind::Insertion, .place = x, .length = d});
        }
    }
    if (search.deletions) {
        for (const int64_t d : lengths(digest.linear ? std::min(n - 1, n - x + 1) : n - 1)) {
            changes.push_back({.kind = ChangeKind::Deletion, .place = x, .length = d});
        }
    }
    if (search.baseChanges) {
        for (const char letter : {'A', 'C', 'G', 'T'}) {
            if (letter != sequence[static_cast<std::size_t>(x - 1)]) {
                changes.push_back({.kind = ChangeKind::BaseChange, .place = x, .letter = letter});
            }
        }
    }
    return changes;
}

// The candidate places, as runs.
inline RegionList PlainCandidates(const Sequence& sequence, const std::vector<ReadLane>& lanes,
                                  const DigestOptions& digest, const BandReading& reading,
                                  const ChangeSearch& search) {
    RegionList runs;
    const auto n = static_cast<int64_t>(sequence.size());
    for (int64_t x = 1; x <= n; ++x) {
        const auto changes = PlainChangesAt(sequence, x, lanes, digest, reading, search);
        const bool candidate =
            lanes.empty() ||
            std::any_of(changes.begin(), changes.end(), [&](const PlainChange& change) {
                return PlainChangeExplains(sequence, lanes, digest, reading, change);
            });
        if (!candidate) {
            continue;
        }
        if (!runs.empty() && runs.back().Last + 1 == x) {
            runs.back().Last = static_cast<int32_t>(x);
        } else {
            runs.push_back({static_cast<int32_t>(x), static_cast<int32_t>(x)});
        }
    }
    return runs;
}

}  // namespace tessaly::testing
