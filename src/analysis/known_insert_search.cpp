// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/known_insert_search.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>

#include "analysis/iupac.h"
#include "analysis/site_finder.h"

namespace tessaly {
namespace {

// A lane's site as the mutant's letters meet it: the patterns an
// occurrence matches, and where the insert holds them.
struct InsertSite {
    // The site as given and, when both strands count and it differs, its reverse complement.
    std::vector<std::string> patterns;
    int64_t length = 0;
    std::vector<int64_t> within{};  // starts in the insert, 0-based, ascending
};

// The caller must ensure that a whole pattern fits from `at`, since the loop reads `letters`
// without checking its end.
bool Matches(const std::string& pattern, const std::string& letters, std::size_t at) {
    for (std::size_t k = 0; k < pattern.size(); ++k) {
        if (!SiteLetterAccepts(pattern[k], letters[at + k])) {
            return false;
        }
    }
    return true;
}

bool AnyMatches(const InsertSite& site, const std::string& letters, std::size_t at) {
    return std::any_of(site.patterns.begin(), site.patterns.end(),
                       [&](const std::string& pattern) { return Matches(pattern, letters, at); });
}

// Tries one insert orientation at a time at every place x, meaning after base x. Prepare must fill
// the per-orientation state before any place is asked about. The sequence, sites, lanes and
// recorder are held by reference and must outlive the sweep.
class KnownInsertSweep {
  public:
    KnownInsertSweep(const Sequence& sequence, const std::vector<std::string>& sites,
                     const DigestOptions& digest, std::vector<LaneFit>& lanes,
                     ChangeRecorder& recorder)
        : sequence_(sequence),
          n_(static_cast<int64_t>(sequence.size())),
          linear_(digest.linear),
          bothStrands_(digest.bothStrands),
          sites_(sites),
          lanes_(lanes),
          recorder_(recorder) {}

    void Run(const std::string& insert, InsertOrientation orientation);

  private:
    void Prepare(const std::string& letters);
    std::vector<SizeSpan> LanePlaces(std::size_t lane, const std::vector<SizeSpan>& places);
    std::vector<int64_t> NewStarts(std::size_t lane, int64_t x) const;
    std::vector<int64_t> Formed(std::size_t lane, int64_t x, int64_t& first, int64_t& last) const;
    bool Fits(std::size_t lane, int64_t x);
    void Explain(const std::vector<SizeSpan>& places, InsertOrientation orientation);
    // A base of the molecule, none past a line's ends.
    char LetterAt(int64_t position) const {
        if (position >= 1 && position <= n_) {
            return sequence_[static_cast<std::size_t>(position - 1)];
        }
        // On a circle of 10 bases, position 0 reads base 10 and position 11 reads base 1. On a
        // line the null letter matches no nucleotide code, so a window hanging over an end is no
        // occurrence.
        return linear_ ? '\0'
                       : sequence_[static_cast<std::size_t>(((position - 1) % n_ + n_) % n_)];
    }

    const Sequence& sequence_;
    int64_t n_;
    bool linear_;
    bool bothStrands_;
    const std::vector<std::string>& sites_;
    std::vector<LaneFit>& lanes_;
    ChangeRecorder& recorder_;
    std::string letters_;
    std::vector<InsertSite> insertSites_;
    // The last run a lane was asked about with no cut at the insert, and
    // whether its one formed fragment fitted.
    struct Plain {
        int64_t first = -1;
        int64_t last = -1;
        bool fits = false;
    };
    // One entry per lane. The initial -1, -1 never counts as a remembered run, because Fits deals
    // with equal indices before it looks here.
    std::vector<Plain> plain_;
};

void KnownInsertSweep::Prepare(const std::string& letters) {
    letters_ = letters;
    insertSites_.clear();
    for (const std::string& site : sites_) {
        InsertSite lane{.patterns = {site}, .length = static_cast<int64_t>(site.size())};
        const std::string other = ReverseComplement(site);
        // A site that is its own reverse complement, such as GAATTC, needs testing only once.
        if (bothStrands_ && other != site) {
            lane.patterns.push_back(other);
        }
        // An empty site would match at every offset, so it is skipped. An insert of 8 letters and
        // a site of 6 give offsets 0 to 2.
        for (std::size_t at = 0; !site.empty() && at + site.size() <= letters.size(); ++at) {
            if (AnyMatches(lane, letters, at)) {
                lane.within.push_back(static_cast<int64_t>(at));
            }
        }
        insertSites_.push_back(std::move(lane));
    }
    plain_.assign(lanes_.size(), {});
}

void KnownInsertSweep::Run(const std::string& insert, InsertOrientation orientation) {
    Prepare(orientation == InsertOrientation::AsWritten ? insert : ReverseComplement(insert));
    // Place n_ is after the last base: the closing join of a circle, or the end of a line.
    std::vector<SizeSpan> places{{.low = 1, .high = n_}};
    for (std::size_t lane = 0; lane < lanes_.size() && !places.empty(); ++lane) {
        places = LanePlaces(lane, places);
    }
    for (const SizeSpan& run : places) {
        recorder_.AddOrientedPlaces(run.low, run.high, orientation);
    }
    Explain(places, orientation);
}

std::vector<SizeSpan> KnownInsertSweep::LanePlaces(std::size_t lane,
                                                   const std::vector<SizeSpan>& places) {
    std::vector<SizeSpan> kept;
    for (const SizeSpan& run : places) {
        for (int64_t x = run.low; x <= run.high; ++x) {
            if (!Fits(lane, x)) {
                continue;
            }
            // Neighbouring places merge into one run, so 5, 6 and 8 become 5-6 and 8-8. This
            // relies on the incoming runs being ascending and disjoint.
            if (!kept.empty() && kept.back().high + 1 == x) {
                kept.back().high = x;
            } else {
                kept.push_back({.low = x, .high = x});
            }
        }
    }
    return kept;
}

// The mutant's occurrences that hold an inserted base, by their starts in
// the mutant: across the left join, within the insert, across the right
// join. The letters around the insert are read m - 1 on either side.
std::vector<int64_t> KnownInsertSweep::NewStarts(std::size_t lane, int64_t x) const {
    const InsertSite& site = insertSites_[lane];
    const int64_t m = site.length;
    const auto d = static_cast<int64_t>(letters_.size());
    std::vector<int64_t> starts;
    if (m == 0) {
        return starts;
    }
    // Holds m - 1 letters, the insert, then m - 1 letters, so index i stands for mutant start x -
    // m + 2 + i.
    std::string local;
    for (int64_t p = x - m + 2; p <= x; ++p) {
        local.push_back(LetterAt(p));
    }
    local += letters_;
    for (int64_t p = x + 1; p <= x + m - 1; ++p) {
        local.push_back(LetterAt(p));
    }
    // Windows that hold an inserted base start from x - m + 2 to x + d. With m = 6, d = 10 and x =
    // 100 these are starts 96 to 110, 15 windows: i = 0-4 cross the left join, 5-9 lie within the
    // insert and 10-14 cross the right join.
    const auto windows = static_cast<std::size_t>(d + m - 1);
    const auto check = [&](std::size_t i) {
        if (i + static_cast<std::size_t>(m) <= local.size() && AnyMatches(site, local, i)) {
            starts.push_back(x - m + 2 + static_cast<int64_t>(i));
        }
    };
    // An insert this short can be spanned whole, and the two join loops below would overlap and
    // report a start twice. With m = 6 and d = 2 they would cover i = 0-4 and 2-6, so one pass
    // checks each window once.
    if (d < m - 1) {
        for (std::size_t i = 0; i < windows; ++i) {
            check(i);
        }
        return starts;
    }
    for (std::size_t i = 0; i + 1 < static_cast<std::size_t>(m); ++i) {
        check(i);
    }
    // These offsets were matched once in Prepare and hold for every x. Taking them between the two
    // joins keeps the starts ascending, which Formed needs.
    for (const int64_t within : site.within) {
        starts.push_back(x + 1 + within);
    }
    for (auto i = static_cast<std::size_t>(d); i < windows; ++i) {
        check(i);
    }
    return starts;
}

// The fragments in place of the run from the last cut before the insert's
// joins to the first after them; none when every cut of a circle lies
// there, the mutant's then being only the new ones (`first` = `last`).
std::vector<int64_t> KnownInsertSweep::Formed(std::size_t lane, int64_t x, int64_t& first,
                                              int64_t& last) const {
    const LaneCuts& cuts = lanes_[lane].Cuts();
    const int64_t m = insertSites_[lane].length;
    const auto d = static_cast<int64_t>(letters_.size());
    const std::vector<int64_t> starts = NewStarts(lane, x);
    std::vector<int64_t> formed;
    // An occurrence is broken when it starts from x - m + 2 to x, so it holds both x and x + 1. If
    // a single cut of a circle survives, the run from it round to itself spans exactly Count()
    // fragments; a longer run means none survived.
    const bool wholeCircle =
        !cuts.Linear() &&
        (cuts.Count() == 0 || cuts.FirstAfter(x) - cuts.LastAtMost(x - m + 1) > cuts.Count());
    if (wholeCircle) {
        first = last = 0;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            // The last gap closes the circle over the mutant's length, so a single new cut gives
            // one fragment of n_ + d and no new cut gives an empty list.
            const int64_t next = i + 1 < starts.size() ? starts[i + 1] : starts.front() + n_ + d;
            formed.push_back(next - starts[i]);
        }
        return formed;
    }
    first = cuts.LastAtMost(x - m + 1);
    last = cuts.FirstAfter(x);
    int64_t from = cuts.At(first);
    for (const int64_t start : starts) {
        // A start equal to `from`, such as an occurrence at the first base of a line, would form a
        // fragment of length zero.
        if (start > from) {
            formed.push_back(start - from);
            from = start;
        }
    }
    // The cut at `last` lies after the insert and so moves by d. With cuts at 40 and 200, d = 10
    // and a new start at 105, the fragments are 65 and 210 - 105 = 105, together the old 160 plus
    // 10.
    formed.push_back(cuts.At(last) + d - from);
    return formed;
}

bool KnownInsertSweep::Fits(std::size_t lane, int64_t x) {
    LaneFit& fit = lanes_[lane];
    int64_t first = 0;
    int64_t last = 0;
    const std::vector<int64_t> formed = Formed(lane, x, first, last);
    // Equal indices are Formed's sign that no old fragment of the circle is left, so the new ones
    // must explain all the bands by themselves.
    if (first == last) {
        return FragmentsExplainBands(formed, {fit.Bands().begin(), fit.Bands().end()},
                                     fit.Reading());
    }
    if (formed.size() != 1) {
        return fit.FormedExplain(first, last, formed);
    }
    // One fragment in place of the run: the same answer all along it.
    Plain& plain = plain_[lane];
    // With no new cut the fragment's size is At(last) + d - At(first), which does not depend on x.
    // The lane is therefore asked again only when the run changes.
    if (plain.first != first || plain.last != last) {
        plain = {.first = first, .last = last, .fits = fit.FormedExplain(first, last, formed)};
    }
    return plain.fits;
}

// Each lane's explanation at the first place of each stretch found.
void KnownInsertSweep::Explain(const std::vector<SizeSpan>& places, InsertOrientation orientation) {
    for (const SizeSpan& run : places) {
        for (std::size_t lane = 0; lane < lanes_.size(); ++lane) {
            LaneFit& fit = lanes_[lane];
            int64_t first = 0;
            int64_t last = 0;
            // Formed is worked out again because the sweep keeps only the places. It lists
            // fragments in molecule order, hence the sort.
            std::vector<int64_t> formed = Formed(lane, run.low, first, last);
            std::sort(formed.begin(), formed.end());
            LaneExplanation explanation{.kind = ChangeKind::Insertion,
                                        .formed = formed,
                                        .sizeLow = static_cast<int64_t>(letters_.size()),
                                        .sizeHigh = static_cast<int64_t>(letters_.size()),
                                        .orientation = orientation};
            std::optional<SizeSpan> touched;
            // An uncut circle has no old fragments, so `changed` stays empty and there is no front
            // or back to read.
            if (fit.Cuts().FragmentCount() > 0) {
                explanation.changed = first == last ? fit.RunSizes(0, fit.Cuts().FragmentCount())
                                                    : fit.RunSizes(first, last);
                touched = {.low = explanation.changed.front(), .high = explanation.changed.back()};
            }
            recorder_.AddExplanation(lane, explanation, touched);
        }
    }
}

}  // namespace

// `sites` must run parallel to `lanes`, as both are indexed by the same lane number.
void SearchKnownInsert(const Sequence& sequence, const std::vector<std::string>& sites,
                       const DigestOptions& digest, std::vector<LaneFit>& lanes,
                       const std::string& insert, ChangeRecorder& recorder) {
    // Without this check an empty lane list would rule nothing out, and every place would be
    // recorded.
    if (lanes.empty() || sequence.empty() || insert.empty()) {
        return;
    }
    KnownInsertSweep sweep(sequence, sites, digest, lanes, recorder);
    sweep.Run(insert, InsertOrientation::AsWritten);
    sweep.Run(insert, InsertOrientation::Reversed);
}

}  // namespace tessaly
