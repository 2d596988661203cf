// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/known_insert_ranking.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "analysis/candidate_holders.h"
#include "analysis/iupac.h"

namespace tessaly {
namespace {

// The mutant's digest after inserting one orientation's letters after a
// place: the loaded molecule's occurrences the insert does not break, and
// those that hold an inserted base.
class MutantDigest {
  public:
    MutantDigest(const KnownInsertLane& lane, const std::string& letters)
        : lane_(lane),
          letters_(letters),
          n_(static_cast<int64_t>(lane.sequence.size())),
          d_(static_cast<int64_t>(letters.size())),
          m_(static_cast<int64_t>(lane.site.size())) {
        patterns_.push_back(lane.site);
        const std::string other = ReverseComplement(lane.site);
        if (lane.digest.bothStrands && other != lane.site) {
            patterns_.push_back(other);
        }
        for (int64_t at = 0; at + m_ <= d_; ++at) {
            if (MatchesInsertAt(at)) {
                within_.push_back(at);
            }
        }
    }

    // The fragment sizes, ascending, after inserting after x.
    std::vector<int64_t> After(int64_t x) const {
        std::vector<int64_t> cuts;
        for (int64_t i = 1; i <= lane_.occurrences.Count(); ++i) {
            const int64_t start = lane_.occurrences[static_cast<std::size_t>(i)];
            if (!Breaks(x, start)) {
                cuts.push_back(start <= x ? start : start + d_);
            }
        }
        const int64_t firstRight = std::max(x + 1, x + d_ - m_ + 2);
        for (int64_t p = x - m_ + 2; p <= x; ++p) {
            AddIfMatches(x, p, cuts);
        }
        for (const int64_t at : within_) {
            cuts.push_back(x + 1 + at);
        }
        for (int64_t p = firstRight; p <= x + d_; ++p) {
            AddIfMatches(x, p, cuts);
        }
        return SizesOf(std::move(cuts));
    }

  private:
    bool MatchesInsertAt(int64_t at) const {
        return std::any_of(patterns_.begin(), patterns_.end(), [&](const std::string& pattern) {
            for (int64_t k = 0; k < m_; ++k) {
                if (!SiteLetterAccepts(pattern[static_cast<std::size_t>(k)],
                                       letters_[static_cast<std::size_t>(at + k)])) {
                    return false;
                }
            }
            return true;
        });
    }

    // Whether the occurrence starting at `start` holds both x and x + 1.
    bool Breaks(int64_t x, int64_t start) const {
        if (lane_.digest.linear) {
            return x < n_ && start <= x && x <= start + m_ - 2;
        }
        return ((x - start) % n_ + n_) % n_ <= m_ - 2;
    }

    // The loaded molecule's base, none past a line's ends.
    char LoadedAt(int64_t position) const {
        if (lane_.digest.linear && (position < 1 || position > n_)) {
            return '\0';
        }
        return lane_.sequence[static_cast<std::size_t>(((position - 1) % n_ + n_) % n_)];
    }

    char MutantAt(int64_t x, int64_t position) const {
        if (position <= x) {
            return LoadedAt(position);
        }
        if (position <= x + d_) {
            return letters_[static_cast<std::size_t>(position - x - 1)];
        }
        return LoadedAt(position - d_);
    }

    void AddIfMatches(int64_t x, int64_t start, std::vector<int64_t>& cuts) const {
        const bool matches =
            std::any_of(patterns_.begin(), patterns_.end(), [&](const std::string& pattern) {
                for (int64_t k = 0; k < m_; ++k) {
                    if (!SiteLetterAccepts(pattern[static_cast<std::size_t>(k)],
                                           MutantAt(x, start + k))) {
                        return false;
                    }
                }
                return true;
            });
        if (matches) {
            const int64_t length = n_ + d_;
            cuts.push_back(((start - 1) % length + length) % length + 1);
        }
    }

    // A circle's gaps between neighbouring cuts, or a line's pieces
    // between its ends and the cuts, ascending.
    std::vector<int64_t> SizesOf(std::vector<int64_t> cuts) const {
        const int64_t length = n_ + d_;
        if (lane_.digest.linear) {
            cuts.push_back(1);
            cuts.push_back(length + 1);
        }
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        std::vector<int64_t> sizes;
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
            sizes.push_back(cuts[i + 1] - cuts[i]);
        }
        if (!lane_.digest.linear && !cuts.empty()) {
            sizes.push_back(cuts.front() + length - cuts.back());
        }
        std::sort(sizes.begin(), sizes.end());
        return sizes;
    }

    const KnownInsertLane& lane_;
    const std::string& letters_;
    int64_t n_;
    int64_t d_;
    int64_t m_;
    std::vector<std::string> patterns_;
    std::vector<int64_t> within_;  // starts in the insert, 0-based
};

// The loaded molecule's fragments an insertion after a place leaves as
// they were: all but those from the last cut before the occurrences it
// breaks to the first cut after it, fragments first .. last - 1.
struct KeptFragments {
    int64_t first = 0;
    int64_t last = 0;

    bool Keeps(const LaneCuts& cuts, int64_t fragment) const {
        if (cuts.Linear()) {
            return fragment < first || fragment >= last;
        }
        const int64_t count = cuts.FragmentCount();
        return ((fragment - first) % count + count) % count >= last - first;
    }
};

// An uncut circle has no fragment to keep.
KeptFragments KeptAfter(const LaneCuts& cuts, int64_t x, int64_t m) {
    if (cuts.Count() == 0) {
        return {};
    }
    return {.first = cuts.LastAtMost(x - m + 1), .last = cuts.FirstAfter(x)};
}

// The sizes of the fragments kept as they were, ascending.
std::vector<int64_t> KeptSizes(const LaneCuts& cuts, const KeptFragments& kept) {
    std::vector<int64_t> sizes;
    for (int64_t fragment = 0; fragment < cuts.FragmentCount(); ++fragment) {
        if (kept.Keeps(cuts, fragment)) {
            sizes.push_back(cuts.FragmentSize(fragment));
        }
    }
    std::sort(sizes.begin(), sizes.end());
    return sizes;
}

// The digest's fragments but those it keeps as they were.
std::vector<int64_t> FormedFragments(const LaneCuts& cuts, const KeptFragments& kept,
                                     const std::vector<int64_t>& digest) {
    const std::vector<int64_t> keptSizes = KeptSizes(cuts, kept);
    std::vector<int64_t> formed;
    std::set_difference(digest.begin(), digest.end(), keptSizes.begin(), keptSizes.end(),
                        std::back_inserter(formed));
    return formed;
}

// The digests that leave the same fragments as they were.
struct KeptGroup {
    KeptFragments kept;
    std::vector<std::size_t> digests;
    std::vector<int64_t> keptSizes{};  // ascending
    std::size_t mostFormed = 0;        // fragments a digest of it forms, at most
};

// The distinct digests the candidate places and orientations give, the
// places (counted from 0 over the candidates) that may show each, grouped
// by the fragments they leave as they were.
struct PlaceDigests {
    std::vector<std::vector<int64_t>> digests;
    // Per digest: the fragments it forms in place of those it does not
    // keep, ascending, and the places that may show it.
    std::vector<std::vector<int64_t>> formed;
    std::vector<std::vector<int64_t>> places;
    std::vector<KeptGroup> groups;
};

PlaceDigests DigestsAtCandidates(const KnownInsertLane& lane, const RegionList& candidates,
                                 const std::vector<Orientations>& orientations) {
    const std::string reversed = ReverseComplement(lane.insert);
    const MutantDigest asWritten(lane, lane.insert);
    const MutantDigest turned(lane, reversed);
    const int64_t m = static_cast<int64_t>(lane.site.size());
    std::map<std::vector<int64_t>, std::size_t> seen;
    PlaceDigests found;
    const auto add = [&](int64_t place, std::vector<int64_t> digest, KeptFragments kept) {
        const auto [at, fresh] = seen.try_emplace(std::move(digest), found.digests.size());
        if (fresh) {
            found.digests.push_back(at->first);
            found.formed.push_back(FormedFragments(lane.cuts, kept, at->first));
            found.places.emplace_back();
            if (found.groups.empty() || found.groups.back().kept.first != kept.first ||
                found.groups.back().kept.last != kept.last) {
                found.groups.push_back({.kept = kept, .digests = {}});
                found.groups.back().keptSizes = KeptSizes(lane.cuts, kept);
            }
            KeptGroup& group = found.groups.back();
            group.digests.push_back(at->second);
            group.mostFormed = std::max(group.mostFormed, found.formed.back().size());
        }
        std::vector<int64_t>& places = found.places[at->second];
        if (places.empty() || places.back() != place) {
            places.push_back(place);
        }
    };
    int64_t place = 0;
    for (std::size_t stretch = 0; stretch < candidates.size(); ++stretch) {
        const Orientations fits =
            stretch < orientations.size() ? orientations[stretch] : Orientations{true, true};
        for (int64_t x = candidates[stretch].First; x <= candidates[stretch].Last; ++x, ++place) {
            const KeptFragments kept = KeptAfter(lane.cuts, x, m);
            if (fits.asWritten) {
                add(place, asWritten.After(x), kept);
            }
            if (fits.reversed) {
                add(place, turned.After(x), kept);
            }
        }
    }
    return found;
}

// The bands a gel of the digest shows: each size once, none too short.
std::vector<int64_t> BandsShown(const std::vector<int64_t>& digest, const BandReading& reading) {
    std::vector<int64_t> bands;
    for (const int64_t size : digest) {
        if (size >= reading.smallest && (bands.empty() || bands.back() != size)) {
            bands.push_back(size);
        }
    }
    return bands;
}

// The loaded molecule's fragments that show and that no band holds: a
// digest that keeps one of them cannot explain the bands.
std::vector<int64_t> UnheldFragments(const LaneCuts& cuts, const std::vector<int64_t>& bands,
                                     const BandReading& reading) {
    std::vector<int64_t> unheld;
    for (int64_t fragment = 0; fragment < cuts.FragmentCount(); ++fragment) {
        const int64_t size = cuts.FragmentSize(fragment);
        const int64_t off = size * reading.toleranceMillipercent / 100'000;
        const auto band = std::lower_bound(bands.begin(), bands.end(), size - off);
        if (size >= reading.smallest && (band == bands.end() || *band > size + off)) {
            unheld.push_back(fragment);
        }
    }
    return unheld;
}

// The fragment sizes, up to a longest, that some band holds or that may
// be missing: one look-up each for the many digests held against a gel.
class FittingSizes {
  public:
    FittingSizes(const std::vector<int64_t>& bands, const BandReading& reading, int64_t longest)
        : fits_(static_cast<std::size_t>(longest + 2), 0) {
        const int64_t shortest = std::min(reading.smallest, longest + 1);
        std::fill(fits_.begin(), fits_.begin() + static_cast<std::ptrdiff_t>(shortest), 1);
        for (const int64_t band : bands) {
            // A fragment f is held when |band - f| <= tolerance x f.
            const int64_t tolerance = reading.toleranceMillipercent;
            int64_t low = band * 100'000 / (100'000 + tolerance);
            int64_t high = std::min(longest, band * 100'000 / (100'000 - tolerance) + 1);
            while (low <= high && !BandHolds(band, low, reading)) {
                ++low;
            }
            while (high >= low && !BandHolds(band, high, reading)) {
                --high;
            }
            for (int64_t size = std::max<int64_t>(low, 0); size <= high; ++size) {
                fits_[static_cast<std::size_t>(size)] = 1;
            }
        }
    }

    // Whether every fragment that shows fits some band: for the fragments a
    // digest forms, once those it keeps all fit, far cheaper than finding
    // the explanation, and enough to rule most digests out.
    bool EachFits(const std::vector<int64_t>& fragments) const {
        return std::all_of(fragments.begin(), fragments.end(), [&](int64_t size) {
            return size >= 0 && size < static_cast<int64_t>(fits_.size()) &&
                   fits_[static_cast<std::size_t>(size)] != 0;
        });
    }

  private:
    std::vector<char> fits_;
};

// Whether some fragment of those (ascending) may be held by the band.
bool SomeHeldBy(int64_t band, const std::vector<int64_t>& sizes, const BandReading& reading) {
    // A fragment f is held when |band - f| <= tolerance x f: f lies no
    // lower than band / (1 + tolerance).
    const int64_t low = band * 100'000 / (100'000 + reading.toleranceMillipercent);
    for (auto size = std::lower_bound(sizes.begin(), sizes.end(), low);
         size != sizes.end() && *size <= 2 * band + 1; ++size) {
        if (BandHolds(band, *size, reading)) {
            return true;
        }
    }
    return false;
}

// Whether the bands that no kept fragment holds are more than a digest of
// the group forms fragments to hold them.
bool TooManyLeftToFormed(const KeptGroup& group, const std::vector<int64_t>& bands,
                         const BandReading& reading) {
    std::size_t orphans = 0;
    for (const int64_t band : bands) {
        orphans += SomeHeldBy(band, group.keptSizes, reading) ? 0 : 1;
        if (orphans > group.mostFormed) {
            return true;
        }
    }
    return false;
}

// The candidate places left by a gel of the truth's bands: those that may
// show a digest that explains them. A group that keeps a fragment no band
// holds is ruled out whole.
int64_t PlacesLeft(const PlaceDigests& found, const LaneCuts& cuts,
                   const std::vector<int64_t>& bands, const BandReading& reading, int64_t longest,
                   std::vector<int64_t>& stamps, int64_t stamp) {
    const std::vector<int64_t> unheld = UnheldFragments(cuts, bands, reading);
    std::optional<FittingSizes> fitting;
    int64_t left = 0;
    for (const KeptGroup& group : found.groups) {
        const bool keepsUnheld = std::any_of(unheld.begin(), unheld.end(), [&](int64_t fragment) {
            return group.kept.Keeps(cuts, fragment);
        });
        if (keepsUnheld || TooManyLeftToFormed(group, bands, reading)) {
            continue;
        }
        if (!fitting) {
            fitting.emplace(bands, reading, longest);
        }
        for (const std::size_t digest : group.digests) {
            const std::vector<int64_t>& fragments = found.digests[digest];
            if (!fitting->EachFits(found.formed[digest]) ||
                !SortedFragmentsExplainBands(fragments, bands, reading)) {
                continue;
            }
            for (const int64_t place : found.places[digest]) {
                auto& seen = stamps[static_cast<std::size_t>(place)];
                left += seen == stamp ? 0 : 1;
                seen = stamp;
            }
        }
    }
    return left;
}

}  // namespace

int64_t KnownInsertWorstLeft(const KnownInsertLane& lane, const RegionList& candidates,
                             const std::vector<Orientations>& orientations,
                             const BandReading& reading) {
    if (lane.sequence.empty() || lane.insert.empty() || lane.site.empty()) {
        return 0;
    }
    const PlaceDigests found = DigestsAtCandidates(lane, candidates, orientations);
    std::vector<int64_t> stamps(static_cast<std::size_t>(TotalLength(candidates)), -1);
    int64_t worst = 0;
    const auto longest = static_cast<int64_t>(lane.sequence.size() + lane.insert.size());
    std::set<std::vector<int64_t>> gels;  // digests that show alike leave alike
    for (std::size_t truth = 0; truth < found.digests.size(); ++truth) {
        std::vector<int64_t> bands = BandsShown(found.digests[truth], reading);
        if (!gels.insert(bands).second) {
            continue;
        }
        worst = std::max(worst, PlacesLeft(found, lane.cuts, bands, reading, longest, stamps,
                                           static_cast<int64_t>(truth)));
    }
    return worst;
}

}  // namespace tessaly
