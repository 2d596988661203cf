// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/base_change_search.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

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
                    ChangeRecorder& recorder);
    void Run();

  private:
    char LetterAt(int64_t position) const {
        return sequence_[static_cast<std::size_t>((position - 1) % n_)];
    }
    // Whether the window from `start` (any turn) matches a pattern, with the
    // base at `changed` read as `letter`.
    bool Matches(const LaneSite& site, int64_t start, int64_t changed, char letter) const;
    bool WindowFits(int64_t start, int64_t length) const {
        return !digest_.linear || (start >= 1 && start + length - 1 <= n_);
    }
    void MarkNearOccurrences(const LaneSite& site, std::vector<int64_t>& places) const;
    // Whether the lanes explain their bands with the base at x read as
    // `letter`; false when no lane's digest changes.
    bool TryChange(int64_t x, char letter, bool& changesSome);
    bool LaneTakes(std::size_t lane, int64_t x, char letter, bool& changed);

    const Sequence& sequence_;
    int64_t n_;
    DigestOptions digest_;
    std::vector<LaneFit>& lanes_;
    std::vector<LaneSite> sites_;
    ChangeRecorder& recorder_;
    struct Pending {
        LaneExplanation explanation;
        SizeSpan touched;
    };
    std::vector<std::vector<Pending>> pending_;
};

BaseChangeSweep::BaseChangeSweep(const Sequence& sequence, const std::vector<std::string>& sites,
                                 const DigestOptions& digest, std::vector<LaneFit>& lanes,
                                 ChangeRecorder& recorder)
    : sequence_(sequence),
      n_(static_cast<int64_t>(sequence.size())),
      digest_(digest),
      lanes_(lanes),
      recorder_(recorder),
      pending_(lanes.size()) {
    for (const std::string& site : sites) {
        LaneSite lane{.patterns = {site}, .length = static_cast<int64_t>(site.size())};
        const std::string other = ReverseComplement(site);
        if (digest.bothStrands && other != site) {
            lane.patterns.push_back(other);
        }
        sites_.push_back(std::move(lane));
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

// In an occurrence every base may matter; one letter off one, the base that
// differs.
void BaseChangeSweep::MarkNearOccurrences(const LaneSite& site,
                                          std::vector<int64_t>& places) const {
    const int64_t m = site.length;
    if (m == 0 || m > n_) {
        return;
    }
    const int64_t starts = digest_.linear ? n_ - m + 1 : n_;
    for (const std::string& pattern : site.patterns) {
        for (int64_t start = 1; start <= starts; ++start) {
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

bool BaseChangeSweep::TryChange(int64_t x, char letter, bool& changesSome) {
    changesSome = false;
    bool every = true;
    for (std::size_t lane = 0; lane < lanes_.size(); ++lane) {
        pending_[lane].clear();
        bool changed = false;
        if (!LaneTakes(lane, x, letter, changed)) {
            every = false;
        }
        changesSome = changesSome || changed;
        if (!every && changesSome) {
            return false;
        }
    }
    if (!every || !changesSome) {
        return false;
    }
    for (std::size_t lane = 0; lane < lanes_.size(); ++lane) {
        for (const Pending& pending : pending_[lane]) {
            recorder_.AddExplanation(lane, pending.explanation, pending.touched);
        }
    }
    return true;
}

// The occurrences that can change start at x - m + 1 .. x. The fragments
// from the last cut before them to the first after x are replaced by those
// the mutant's cuts there form.
bool BaseChangeSweep::LaneTakes(std::size_t lane, int64_t x, char letter, bool& changed) {
    LaneFit& fit = lanes_[lane];
    const LaneCuts& cuts = fit.Cuts();
    const LaneSite& site = sites_[lane];
    const int64_t m = site.length;
    std::vector<int64_t> before;
    std::vector<int64_t> after;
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
    changed = before != after;
    if (!changed) {
        return fit.UnchangedExplains();
    }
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
                       ChangeRecorder& recorder) {
    if (!lanes.empty() && !sequence.empty()) {
        BaseChangeSweep(sequence, sites, digest, lanes, recorder).Run();
    }
}

}  // namespace tessaly
