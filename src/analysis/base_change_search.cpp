// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/base_change_search.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "analysis/iupac.h"
#include "analysis/site_finder.h"

namespace tessaly {
namespace {

// A lane's site as a base change meets it: the patterns an occurrence
// matches (the site, and its reverse complement on both strands).
struct LaneSite {
    std::vector<std::string> patterns;
    int64_t length = 0;
};

class BaseChangeSweep {
  public:
    BaseChangeSweep(const Sequence& sequence, const std::vector<std::string>& sites,
                    const DigestOptions& digest, std::vector<LaneFit>& lanes,
                    ChangeRecorder& recorder, LocateMemory& memory);
    void Run();

  private:
    // Positions 1 to n + the longest site, round the origin.
    char LetterAt(int64_t position) const {
        return extended_[static_cast<std::size_t>(position - 1)];
    }
    // Whether the window from `start` (any turn) matches a pattern, with the
    // base at `changed` read as `letter`.
    bool Matches(const LaneSite& site, int64_t start, int64_t changed, char letter) const;
    bool WindowFits(int64_t start, int64_t length) const {
        return !digest_.linear || (start >= 1 && start + length - 1 <= n_);
    }
    std::vector<int64_t> NearStarts(const std::string& pattern) const;
    void MarkNearOccurrences(const LaneSite& site, std::vector<int64_t>& places) const;
    // Whether the lanes explain their bands with the base at x read as
    // `letter`; false when no lane's digest changes.
    bool TryChange(int64_t x, char letter, bool& changesSome);
    bool CutsMove(std::size_t lane, int64_t x, char letter, std::vector<int64_t>& before,
                  std::vector<int64_t>& after) const;
    bool LaneTakes(std::size_t lane, int64_t x, const std::vector<int64_t>& after);

    const Sequence& sequence_;
    std::string extended_;
    int64_t n_;
    DigestOptions digest_;
    std::vector<LaneFit>& lanes_;
    std::vector<LaneSite> sites_;
    ChangeRecorder& recorder_;
    LocateMemory& memory_;
    struct Pending {
        LaneExplanation explanation;
        SizeSpan touched;
    };
    std::vector<std::vector<Pending>> pending_;
    // Per lane, for the change tried: its occurrences where it is, before
    // and after, and whether they differ.
    std::vector<std::vector<int64_t>> before_;
    std::vector<std::vector<int64_t>> after_;
    std::vector<char> cutsMoved_;
};

BaseChangeSweep::BaseChangeSweep(const Sequence& sequence, const std::vector<std::string>& sites,
                                 const DigestOptions& digest, std::vector<LaneFit>& lanes,
                                 ChangeRecorder& recorder, LocateMemory& memory)
    : sequence_(sequence),
      n_(static_cast<int64_t>(sequence.size())),
      digest_(digest),
      lanes_(lanes),
      recorder_(recorder),
      memory_(memory),
      pending_(lanes.size()),
      before_(lanes.size()),
      after_(lanes.size()),
      cutsMoved_(lanes.size(), 0) {
    for (const std::string& site : sites) {
        LaneSite lane{.patterns = {site}, .length = static_cast<int64_t>(site.size())};
        const std::string other = ReverseComplement(site);
        if (digest.bothStrands && other != site) {
            lane.patterns.push_back(other);
        }
        sites_.push_back(std::move(lane));
    }
    // The windows around a change at x start from x - m + 1, and read up to
    // two sites' lengths past the origin.
    std::size_t longest = 0;
    for (const std::string& site : sites) {
        longest = std::max(longest, site.size());
    }
    memory_.Take(sequence.size() + 2 * longest);
    extended_ = sequence;
    while (extended_.size() < sequence.size() + 2 * longest) {
        extended_ += sequence.substr(
            0, std::min(sequence.size(), sequence.size() + 2 * longest - extended_.size()));
    }
}

bool BaseChangeSweep::Matches(const LaneSite& site, int64_t start, int64_t changed,
                              char letter) const {
    for (const std::string& pattern : site.patterns) {
        bool all = true;
        for (int64_t k = 0; k < site.length && all; ++k) {
            const int64_t position = (start + k - 1) % n_ + 1;
            const char base = position == changed ? letter : LetterAt(position);
            all = SiteLetterAccepts(pattern[static_cast<std::size_t>(k)], base);
        }
        if (all) {
            return true;
        }
    }
    return false;
}

// The starts of the windows one letter off the pattern or matching it: one
// of its halves then matches exactly, which the site search finds quickly.
// Sites too short to halve usefully are tried at every start.
std::vector<int64_t> BaseChangeSweep::NearStarts(const std::string& pattern) const {
    const auto m = static_cast<int64_t>(pattern.size());
    const int64_t last = digest_.linear ? n_ - m + 1 : n_;
    std::vector<int64_t> starts;
    if (m < 4) {
        memory_.Check(static_cast<uint64_t>(std::max<int64_t>(last, 0)) * sizeof(int64_t));
        for (int64_t start = 1; start <= last; ++start) {
            starts.push_back(start);
        }
        return starts;
    }
    const auto half = static_cast<std::size_t>(m / 2);
    PositionTable hits;
    for (const bool right : {false, true}) {
        FindSites(right ? std::string_view(pattern).substr(half)
                        : std::string_view(pattern).substr(0, half),
                  sequence_, hits);
        memory_.Check(2 * (starts.size() + static_cast<uint64_t>(hits.Count())) * sizeof(int64_t));
        for (int64_t i = 1; i <= hits.Count(); ++i) {
            int64_t start =
                hits[static_cast<std::size_t>(i)] - (right ? static_cast<int64_t>(half) : 0);
            start = (start - 1 + n_) % n_ + 1;
            if (start <= last) {
                starts.push_back(start);
            }
        }
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
}

// In an occurrence every base may matter; one letter off one, the base that
// differs.
void BaseChangeSweep::MarkNearOccurrences(const LaneSite& site,
                                          std::vector<int64_t>& places) const {
    const int64_t m = site.length;
    if (m == 0 || m > n_) {
        return;
    }
    for (const std::string& pattern : site.patterns) {
        const std::vector<int64_t> starts = NearStarts(pattern);
        // Each start marks a base, or an occurrence's m.
        memory_.Check((2 * places.size() + starts.size()) * sizeof(int64_t));
        for (const int64_t start : starts) {
            int64_t misses = 0;
            int64_t missed = 0;
            for (int64_t k = 0; k < m && misses < 2; ++k) {
                if (!SiteLetterAccepts(pattern[static_cast<std::size_t>(k)], LetterAt(start + k))) {
                    ++misses;
                    missed = start + k;
                }
            }
            if (misses == 1) {
                places.push_back((missed - 1) % n_ + 1);
            } else if (misses == 0) {
                for (int64_t k = 0; k < m; ++k) {
                    places.push_back((start + k - 1) % n_ + 1);
                }
            }
        }
    }
}

void BaseChangeSweep::Run() {
    std::vector<int64_t> places;
    for (const LaneSite& site : sites_) {
        MarkNearOccurrences(site, places);
    }
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    const bool allUnchanged = std::all_of(
        lanes_.begin(), lanes_.end(), [](const LaneFit& lane) { return lane.UnchangedExplains(); });
    int64_t silentFrom = 1;
    for (const int64_t x : places) {
        if (allUnchanged) {
            recorder_.AddPlaces(silentFrom, x - 1);
        }
        silentFrom = x + 1;
        for (const char letter : {'A', 'C', 'G', 'T'}) {
            if (letter == LetterAt(x)) {
                continue;
            }
            // A change no lane sees fits as the unchanged molecule does.
            bool changesSome = false;
            const bool fits = TryChange(x, letter, changesSome);
            if (fits || (!changesSome && allUnchanged)) {
                recorder_.AddPlaces(x, x);
            }
        }
    }
    if (allUnchanged) {
        recorder_.AddPlaces(silentFrom, n_);
    }
}

// The lanes the change leaves alone are asked first, as that costs nothing:
// one that the unchanged digest does not explain rules the change out.
bool BaseChangeSweep::TryChange(int64_t x, char letter, bool& changesSome) {
    changesSome = false;
    bool unchangedFit = true;
    for (std::size_t lane = 0; lane < lanes_.size(); ++lane) {
        pending_[lane].clear();
        cutsMoved_[lane] = CutsMove(lane, x, letter, before_[lane], after_[lane]) ? 1 : 0;
        changesSome = changesSome || cutsMoved_[lane];
        unchangedFit = unchangedFit && (cutsMoved_[lane] || lanes_[lane].UnchangedExplains());
    }
    if (!changesSome || !unchangedFit) {
        return false;
    }
    for (std::size_t lane = 0; lane < lanes_.size(); ++lane) {
        if (cutsMoved_[lane] && !LaneTakes(lane, x, after_[lane])) {
            return false;
        }
    }
    for (std::size_t lane = 0; lane < lanes_.size(); ++lane) {
        for (const Pending& pending : pending_[lane]) {
            recorder_.AddExplanation(lane, pending.explanation, pending.touched);
        }
    }
    return true;
}

// The occurrences that can change start at x - m + 1 .. x: those there
// before and after, and whether they differ.
bool BaseChangeSweep::CutsMove(std::size_t lane, int64_t x, char letter,
                               std::vector<int64_t>& before, std::vector<int64_t>& after) const {
    const LaneSite& site = sites_[lane];
    const int64_t m = site.length;
    before.clear();
    after.clear();
    for (int64_t start = x - m + 1; start <= x; ++start) {
        const int64_t at = (start - 1 + n_) % n_ + 1;  // on the circle
        if (m == 0 || m > n_ || !WindowFits(start, m) || (digest_.linear && at == 1)) {
            continue;  // a linear molecule's left end cuts anyway
        }
        if (Matches(site, at, x, LetterAt(x))) {
            before.push_back(start);
        }
        if (Matches(site, at, x, letter)) {
            after.push_back(start);
        }
    }
    return before != after;
}

// The fragments from the last cut before the changed occurrences to the
// first after x are replaced by those the mutant's cuts there form.
bool BaseChangeSweep::LaneTakes(std::size_t lane, int64_t x, const std::vector<int64_t>& after) {
    LaneFit& fit = lanes_[lane];
    const LaneCuts& cuts = fit.Cuts();
    const int64_t m = sites_[lane].length;
    std::vector<int64_t> formed;
    int64_t first = 0;
    int64_t last = 0;
    const bool wholeCircle =
        !cuts.Linear() &&
        (cuts.Count() == 0 || cuts.FirstAfter(x) - cuts.LastAtMost(x - m) > cuts.Count());
    if (wholeCircle) {
        // Every cut of the circle lies where the change is: its digest anew.
        std::vector<int64_t> starts;
        starts.reserve(after.size());
        for (const int64_t start : after) {
            starts.push_back((start - 1 + n_) % n_ + 1);
        }
        std::sort(starts.begin(), starts.end());
        for (std::size_t i = 0; i < starts.size(); ++i) {
            const int64_t next = i + 1 < starts.size() ? starts[i + 1] : starts.front() + n_;
            formed.push_back(next - starts[i]);
        }
        last = cuts.Count();
    } else {
        first = cuts.LastAtMost(x - m);
        last = cuts.FirstAfter(x);
        int64_t from = cuts.At(first);
        for (const int64_t start : after) {
            // On a circle the window's starts lie on the turn of x.
            if (start > from && start < cuts.At(last)) {
                formed.push_back(start - from);
                from = start;
            }
        }
        formed.push_back(cuts.At(last) - from);
    }
    if (!fit.FormedExplain(first, last, formed)) {
        return false;
    }
    LaneExplanation explanation{.kind = ChangeKind::BaseChange};
    std::vector<int64_t> gone = fit.RunSizes(first, last);
    std::sort(formed.begin(), formed.end());
    std::set_difference(gone.begin(), gone.end(), formed.begin(), formed.end(),
                        std::back_inserter(explanation.changed));
    std::set_difference(formed.begin(), formed.end(), gone.begin(), gone.end(),
                        std::back_inserter(explanation.formed));
    SizeSpan touched{};
    if (!gone.empty()) {
        touched = {.low = gone.front(), .high = gone.back()};
        pending_[lane].push_back({explanation, touched});
    }
    return true;
}

}  // namespace

void SearchBaseChanges(const Sequence& sequence, const std::vector<std::string>& sites,
                       const DigestOptions& digest, std::vector<LaneFit>& lanes,
                       ChangeRecorder& recorder, LocateMemory& memory) {
    if (!lanes.empty() && !sequence.empty()) {
        BaseChangeSweep(sequence, sites, digest, lanes, recorder, memory).Run();
    }
}

}  // namespace tessaly
