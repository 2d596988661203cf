// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/deletion_search.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <utility>

#include "analysis/change_area.h"
#include "analysis/site_junctions.h"

namespace tessaly {
namespace {

// How a lane takes a deletion: as one fragment in place of a run (no
// occurrence at the join), or as the fragments the occurrences the join
// makes cut that run into.
enum class Role { Plain, AtTheJoin };

struct Piece {
    Role role = Role::Plain;
    // The first cut that survives at or after the deletion's end; on a
    // circle one past the last index when none survives at all.
    int64_t last = 0;
    bool noneSurvives = false;
    // A join's: the sizes its left and right fragments may have, when they
    // bound it.
    const PairOption* sizes = nullptr;
};

bool Within(const std::vector<SizeSpan>& spans, int64_t size) {
    const auto after =
        std::upper_bound(spans.begin(), spans.end(), size,
                         [](int64_t value, const SizeSpan& span) { return value < span.low; });
    return after != spans.begin() && std::prev(after)->high >= size;
}

class DeletionSweep {
  public:
    DeletionSweep(const Sequence& sequence, const std::vector<std::string>& sites,
                  const DigestOptions& digest, std::vector<LaneFit>& lanes,
                  const ChangeSearch& search, ChangeRecorder& recorder, LocateMemory& memory);
    void Run();

  private:
    std::vector<int64_t> Breaks() const;
    void Sweep(int64_t xLow, int64_t xHigh);
    // The ends (x, y) of deletions a join lane allows: once one lane takes
    // the deletion at its join, only the joins that make its site are
    // followed, and each lane after it keeps those it allows.
    using Joins = std::vector<std::pair<int64_t, int64_t>>;
    void Descend(std::size_t lane, const ChangeArea& area, const Joins* joins);
    void DescendRuns(std::size_t lane, const ChangeArea& area, const Joins* joins);
    void DescendJoins(std::size_t lane, int64_t first, int64_t last, const ChangeArea& area,
                      const Joins* joins);
    void Next(std::size_t lane, const ChangeArea& area, const Joins* joins);
    Joins JoinsWithin(std::size_t lane, const ChangeArea& area);
    std::span<const int64_t> LeftSplitsAt(std::size_t lane, int64_t x);
    // A list of joins grows by doubling: the room it would take is asked
    // of the budget first.
    void KeepJoin(Joins& joins, int64_t x, int64_t y) const {
        if (joins.size() == joins.capacity()) {
            memory_.Check(2 * (joins.size() + 1) * sizeof(joins.front()));
        }
        joins.emplace_back(x, y);
    }
    void Verify(const ChangeArea& area);
    void VerifyJoins(const Joins& joins);
    bool Explains(int64_t x, int64_t y);
    bool PlainAt(int64_t x, const SizeSpan& row, int64_t& y);
    std::vector<int64_t> Formed(std::size_t lane, int64_t x, int64_t y) const;
    void RecordPlain(const ChangeArea& area, const SizeSpan& lengths);
    void RecordJoined(int64_t x, int64_t y);
    bool UncutCircle(std::size_t lane) const {
        return !lanes_[lane].Cuts().Linear() && lanes_[lane].Cuts().Count() == 0;
    }
    // How many bands the fragments a join makes may have to take alone.
    int64_t JoinLimit(std::size_t lane) const {
        const SiteJunctions& junctions = junctions_[lane];
        return junctions.SelfOverlapping() ? junctions.SiteLength() : 2;
    }

    int64_t n_;
    bool linear_;
    std::vector<LaneFit>& lanes_;
    const ChangeSearch& search_;
    ChangeRecorder& recorder_;
    LocateMemory& memory_;
    std::vector<SiteJunctions> junctions_;
    std::vector<int64_t> firsts_;  // per lane: its last cut before the deletion
    std::vector<Piece> chosen_;
    // The lane taking the deletion at its join whose joins are not read yet.
    std::optional<std::size_t> waiting_;
    int64_t xLow_ = 0;
    std::vector<char> found_;  // per place of the stretch
    // Per lane, for the end tried: the splits of its occurrences at the
    // join, and the fragments a join forms.
    std::vector<std::vector<int64_t>> splits_;
    std::vector<std::vector<int64_t>> formed_;
    // Per lane, over the stretch swept: the left splits at each place, the
    // place's from starts[x - xLow] on.
    struct LeftSplitTable {
        bool read = false;
        std::vector<int64_t> splits;
        std::vector<std::size_t> starts;
    };
    std::vector<LeftSplitTable> leftSplits_;
};

DeletionSweep::DeletionSweep(const Sequence& sequence, const std::vector<std::string>& sites,
                             const DigestOptions& digest, std::vector<LaneFit>& lanes,
                             const ChangeSearch& search, ChangeRecorder& recorder,
                             LocateMemory& memory)
    : n_(static_cast<int64_t>(sequence.size())),
      linear_(digest.linear),
      lanes_(lanes),
      search_(search),
      recorder_(recorder),
      memory_(memory),
      firsts_(lanes.size(), -1),
      chosen_(lanes.size()),
      splits_(lanes.size()),
      formed_(lanes.size()),
      leftSplits_(lanes.size()) {
    junctions_.reserve(sites.size());
    for (const std::string& site : sites) {
        junctions_.emplace_back(site, sequence, digest, &memory);
    }
}

// From x on, a lane's last cut whose occurrence lies wholly before x is
// another where x - m passes a cut.
std::vector<int64_t> DeletionSweep::Breaks() const {
    std::vector<int64_t> breaks{1};
    for (const LaneFit& lane : lanes_) {
        const LaneCuts& cuts = lane.Cuts();
        for (int64_t i = 0; i < cuts.Count(); ++i) {
            int64_t x = cuts.At(i) + cuts.SiteLength();
            if (!linear_) {
                x = (x - 1) % n_ + 1;
            }
            if (x >= 1 && x <= n_) {
                breaks.push_back(x);
            }
        }
    }
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    return breaks;
}

void DeletionSweep::Run() {
    if (n_ < 2) {
        return;  // a deletion leaves a base at least
    }
    const std::vector<int64_t> breaks = Breaks();
    for (std::size_t b = 0; b < breaks.size(); ++b) {
        Sweep(breaks[b], b + 1 < breaks.size() ? breaks[b + 1] - 1 : n_);
    }
}

void DeletionSweep::Sweep(int64_t xLow, int64_t xHigh) {
    for (std::size_t lane = 0; lane < lanes_.size(); ++lane) {
        if (UncutCircle(lane)) {
            continue;
        }
        const LaneCuts& cuts = lanes_[lane].Cuts();
        const int64_t first = cuts.LastAtMost(xLow - cuts.SiteLength());
        if (first != firsts_[lane]) {
            // The runs from the last cut are behind the sweep for good.
            lanes_[lane].ForgetRuns();
            firsts_[lane] = first;
        }
    }
    ChangeArea stretch{.xLow = xLow, .xHigh = xHigh};
    if (search_.size) {
        stretch.dLow = stretch.dHigh = *search_.size;
    }
    stretch.dHigh = std::min(stretch.dHigh, n_ - 1);
    if (linear_) {
        stretch.sumHigh = n_ + 1;  // a line's deletion ends by its last base
    }
    xLow_ = xLow;
    memory_.Check(static_cast<uint64_t>(xHigh - xLow + 1));
    found_.assign(static_cast<std::size_t>(xHigh - xLow + 1), 0);
    for (LeftSplitTable& table : leftSplits_) {
        table.read = false;
    }
    if (!stretch.Empty()) {
        Descend(0, stretch, nullptr);
    }
    for (int64_t x = xLow; x <= xHigh;) {
        if (found_[static_cast<std::size_t>(x - xLow)] == 0) {
            ++x;
            continue;
        }
        const int64_t from = x;
        while (x <= xHigh && found_[static_cast<std::size_t>(x - xLow)] != 0) {
            ++x;
        }
        recorder_.AddPlaces(from, x - 1);
    }
}

void DeletionSweep::Descend(std::size_t lane, const ChangeArea& area, const Joins* joins) {
    if (lane == lanes_.size()) {
        if (joins != nullptr) {
            VerifyJoins(*joins);
        } else if (waiting_) {
            VerifyJoins(JoinsWithin(*waiting_, area));
        } else {
            Verify(area);
        }
        return;
    }
    if (UncutCircle(lane)) {
        // Only a join can cut it.
        if (junctions_[lane].SiteLength() >= 2) {
            chosen_[lane] = {.role = Role::AtTheJoin, .noneSurvives = true};
            Next(lane, area, joins);
        }
        return;
    }
    DescendRuns(lane, area, joins);
}

// The lane's piece chosen: on to the next lane, with the joins still
// allowed.
// The first lane to take the deletion at its join waits: its joins are
// read only within the area the lanes after it leave, or once a second lane
// takes it at its join too.
void DeletionSweep::Next(std::size_t lane, const ChangeArea& area, const Joins* joins) {
    const bool joined = chosen_[lane].role == Role::AtTheJoin;
    if (joins == nullptr && !joined) {
        Descend(lane + 1, area, nullptr);
        return;
    }
    if (joins == nullptr && !waiting_) {
        waiting_ = lane;
        Descend(lane + 1, area, nullptr);
        waiting_.reset();
        return;
    }
    Joins kept;
    if (joins == nullptr) {
        for (const auto& [x, y] : JoinsWithin(*waiting_, area)) {
            junctions_[lane].JoinSplits(x, y, n_ - (y - x), splits_[lane]);
            if (!splits_[lane].empty()) {
                KeepJoin(kept, x, y);
            }
        }
        const std::optional<std::size_t> waited = waiting_;
        waiting_.reset();
        if (!kept.empty()) {
            Descend(lane + 1, area, &kept);
        }
        waiting_ = waited;
        return;
    }
    {
        for (const auto& [x, y] : *joins) {
            const SizeSpan row = area.SumsAt(x);
            if (x < area.xLow || x > area.xHigh || y < row.low || y > row.high) {
                continue;
            }
            junctions_[lane].JoinSplits(x, y, n_ - (y - x), splits_[lane]);
            if (splits_[lane].empty() != joined) {
                KeepJoin(kept, x, y);
            }
        }
    }
    if (!kept.empty()) {
        Descend(lane + 1, area, &kept);
    }
}

// The lane's left splits at each place of the stretch, read once: every
// leaf of the search that waits on the lane asks them again.
std::span<const int64_t> DeletionSweep::LeftSplitsAt(std::size_t lane, int64_t x) {
    LeftSplitTable& table = leftSplits_[lane];
    if (!table.read) {
        const int64_t places = static_cast<int64_t>(found_.size());
        memory_.Check(static_cast<uint64_t>(places + 1) * sizeof(std::size_t));
        table.starts.assign(1, 0);
        table.splits.clear();
        std::vector<int64_t> lefts;
        for (int64_t at = xLow_; at < xLow_ + places; ++at) {
            junctions_[lane].LeftSplits(at, lefts);
            table.splits.insert(table.splits.end(), lefts.begin(), lefts.end());
            table.starts.push_back(table.splits.size());
        }
        table.read = true;
    }
    const auto at = static_cast<std::size_t>(x - xLow_);
    return std::span<const int64_t>(table.splits)
        .subspan(table.starts[at], table.starts[at + 1] - table.starts[at]);
}

// Every join of the area at which the lane's site occurs, for places not
// yet found.
DeletionSweep::Joins DeletionSweep::JoinsWithin(std::size_t lane, const ChangeArea& area) {
    Joins joins;
    const SizeSpan places = area.Places();
    for (int64_t x = places.low; x <= places.high; ++x) {
        const SizeSpan row = area.SumsAt(x);
        if (found_[static_cast<std::size_t>(x - xLow_)] != 0 || row.low > row.high) {
            continue;
        }
        const std::span<const int64_t> lefts = LeftSplitsAt(lane, x);
        for (int64_t from = row.low; !lefts.empty() && from <= row.high;) {
            int64_t y = row.high + 1;
            for (const int64_t split : lefts) {
                y = std::min(y, junctions_[lane].NextRightPart(split, from, y - 1));
            }
            if (y > row.high) {
                break;
            }
            KeepJoin(joins, x, y);
            from = y + 1;
        }
    }
    return joins;
}

// The runs from the lane's last cut before the deletion to each cut that
// may be the first after it, within the ends the area allows; then, on a
// circle, the deletion that leaves no cut of the lane's.
void DeletionSweep::DescendRuns(std::size_t lane, const ChangeArea& area, const Joins* joins) {
    LaneFit& fit = lanes_[lane];
    const LaneCuts& cuts = fit.Cuts();
    const int64_t first = firsts_[lane];
    const SizeSpan ends = area.Sums();
    const int64_t end = linear_ ? cuts.Count() - 1 : first + cuts.Count();
    const bool mayJoin = junctions_[lane].SiteLength() >= 2;
    const int64_t limit = mayJoin ? JoinLimit(lane) : 1;
    const bool nothing = linear_ && first == 0;
    for (int64_t last = std::max(first + 1, cuts.FirstAfter(ends.low - 1)); last <= end; ++last) {
        const int64_t yLow = cuts.At(last - 1) + 1;
        if (yLow > ends.high) {
            break;
        }
        const RunFit& run = fit.OneFormed(first, last, nothing);
        if (run.uncovered > limit) {
            break;  // it only grows with the run
        }
        const ChangeArea between{.xLow = area.xLow,
                                 .xHigh = area.xHigh,
                                 .sumLow = std::max(yLow, area.sumLow),
                                 .sumHigh = std::min(cuts.At(last), area.sumHigh)};
        const ChangeArea ending = area.Within(between);
        if (ending.Empty() || run.strayOutside) {
            continue;
        }
        const int64_t span = cuts.At(last) - cuts.At(first);
        for (const SizeSpan& sizes : run.sizes) {
            ChangeArea plain = ending;
            plain.dLow = std::max({plain.dLow, span - sizes.high, int64_t{1}});
            plain.dHigh = std::min(plain.dHigh, span - sizes.low);
            if (!plain.Empty()) {
                chosen_[lane] = {.role = Role::Plain, .last = last};
                Next(lane, plain, joins);
            }
        }
        if (mayJoin) {
            DescendJoins(lane, first, last, ending, joins);
        }
    }
    if (!linear_ && mayJoin && static_cast<int64_t>(fit.Bands().size()) <= limit) {
        ChangeArea beyond = area;
        beyond.sumLow = std::max(beyond.sumLow, cuts.At(first + cuts.Count()) + 1);
        if (!beyond.Empty()) {
            chosen_[lane] = {.role = Role::AtTheJoin, .noneSurvives = true};
            Next(lane, beyond, joins);
        }
    }
}

// A join's left fragment runs from the last cut before the deletion to
// x - k, its right one from y - k on to the first cut after it, for some
// k from 1 to m - 1. Sites that overlap themselves may make several
// occurrences at one join, and fragments between them: their places are
// then only bounded by the run.
void DeletionSweep::DescendJoins(std::size_t lane, int64_t first, int64_t last,
                                 const ChangeArea& area, const Joins* joins) {
    LaneFit& fit = lanes_[lane];
    const LaneCuts& cuts = fit.Cuts();
    const int64_t m = junctions_[lane].SiteLength();
    chosen_[lane] = {.role = Role::AtTheJoin, .last = last};
    if (junctions_[lane].SelfOverlapping()) {
        Next(lane, area, joins);
        return;
    }
    const SizeSpan spanLeft{.low = cuts.At(first) + 1, .high = cuts.At(first) + m - 1};
    const SizeSpan spanRight{.low = cuts.At(last) + 1, .high = cuts.At(last) + m - 1};
    for (const PairOption& option : fit.TwoFormed(first, last, linear_ && first == 0).options) {
        ChangeArea bounds{.xLow = spanLeft.low + option.left.front().low,
                          .xHigh = spanLeft.high + option.left.back().high,
                          .sumLow = spanRight.low - option.right.back().high,
                          .sumHigh = spanRight.high - option.right.front().low};
        const ChangeArea joined = area.Within(bounds);
        if (!joined.Empty()) {
            chosen_[lane] = {.role = Role::AtTheJoin, .last = last, .sizes = &option};
            Next(lane, joined, joins);
        }
    }
}

// Each place of the area is tried for some end y of the deletion at which
// every lane takes it as its piece says: with no occurrence at the join for
// a plain piece, with some for a join's.
void DeletionSweep::Verify(const ChangeArea& area) {
    const SizeSpan places = area.Places();
    SizeSpan lengths{.low = kUnbounded, .high = -kUnbounded};
    for (int64_t x = places.low; x <= places.high; ++x) {
        char& found = found_[static_cast<std::size_t>(x - xLow_)];
        const SizeSpan row = area.SumsAt(x);
        int64_t y = 0;
        if (found == 0 && row.low <= row.high && PlainAt(x, row, y)) {
            found = 1;
            lengths.low = std::min(lengths.low, row.low - x);
            lengths.high = std::max(lengths.high, row.high - x);
        }
    }
    if (lengths.low <= lengths.high) {
        RecordPlain(area, lengths);
    }
}

// The joins every lane allowed, each held against the bands in full.
void DeletionSweep::VerifyJoins(const Joins& joins) {
    for (const auto& [x, y] : joins) {
        char& found = found_[static_cast<std::size_t>(x - xLow_)];
        if (found == 0 && Explains(x, y)) {
            found = 1;
            RecordJoined(x, y);
        }
    }
}

bool DeletionSweep::PlainAt(int64_t x, const SizeSpan& row, int64_t& y) {
    for (y = row.low; y <= row.high; ++y) {
        if (Explains(x, y)) {
            return true;
        }
    }
    return false;
}

// Every lane's occurrences at the join are asked first, then the sizes
// of the fragments a join forms against the bounds its piece has, and only
// then every lane's bands in full.
bool DeletionSweep::Explains(int64_t x, int64_t y) {
    const int64_t mutant = n_ - (y - x);
    for (std::size_t lane = 0; lane < lanes_.size(); ++lane) {
        junctions_[lane].JoinSplits(x, y, mutant, splits_[lane]);
        if (splits_[lane].empty() != (chosen_[lane].role == Role::Plain)) {
            return false;
        }
    }
    for (std::size_t lane = 0; lane < lanes_.size(); ++lane) {
        const Piece& piece = chosen_[lane];
        if (piece.role == Role::Plain) {
            continue;
        }
        formed_[lane] = Formed(lane, x, y);
        const std::vector<int64_t>& formed = formed_[lane];
        if (piece.sizes != nullptr && splits_[lane].size() == 1 &&
            !(Within(piece.sizes->right, formed.back()) &&
              Within(piece.sizes->left, formed.size() == 2 ? formed.front() : 0))) {
            return false;
        }
    }
    for (std::size_t lane = 0; lane < lanes_.size(); ++lane) {
        const Piece& piece = chosen_[lane];
        if (piece.role == Role::Plain) {
            continue;
        }
        LaneFit& fit = lanes_[lane];
        const bool fits =
            piece.noneSurvives
                ? FragmentsExplainBands(formed_[lane], {fit.Bands().begin(), fit.Bands().end()},
                                        fit.Reading())
                : fit.FormedExplain(firsts_[lane], piece.last, formed_[lane]);
        if (!fits) {
            return false;
        }
    }
    return true;
}

// The fragments the lane's cuts at the join (in `splits_`) form: with no
// cut of the lane's left, the circle's gaps between them; otherwise from
// the last cut before the deletion to the first after it, a line's left
// end taken to cut at base 1.
std::vector<int64_t> DeletionSweep::Formed(std::size_t lane, int64_t x, int64_t y) const {
    const std::vector<int64_t>& splits = splits_[lane];
    std::vector<int64_t> formed;
    const Piece& piece = chosen_[lane];
    const int64_t deleted = y - x;
    if (piece.noneSurvives) {
        for (std::size_t i = 0; i + 1 < splits.size(); ++i) {
            formed.push_back(splits[i] - splits[i + 1]);
        }
        formed.push_back(n_ - deleted - (splits.front() - splits.back()));
        return formed;
    }
    const LaneCuts& cuts = lanes_[lane].Cuts();
    int64_t from = cuts.At(firsts_[lane]);
    for (const int64_t k : splits) {
        if (x - k > from) {
            formed.push_back(x - k - from);
        }
        from = x - k;
    }
    formed.push_back(cuts.At(piece.last) - deleted - from);
    return formed;
}

// A plain piece's explanation, as the area's lengths D give it: the band
// its one formed fragment went to.
void DeletionSweep::RecordPlain(const ChangeArea& area, const SizeSpan& lengths) {
    for (std::size_t lane = 0; lane < lanes_.size(); ++lane) {
        LaneFit& fit = lanes_[lane];
        const int64_t first = firsts_[lane];
        const int64_t last = chosen_[lane].last;
        const RunFit& run = fit.OneFormed(first, last, linear_ && first == 0);
        const int64_t span = fit.Cuts().At(last) - fit.Cuts().At(first);
        LaneExplanation explanation{.kind = ChangeKind::Deletion,
                                    .changed = fit.RunSizes(first, last)};
        const SizeSpan touched{.low = explanation.changed.front(),
                               .high = explanation.changed.back()};
        const SizeSpan formed{.low = span - std::min(lengths.high, area.dHigh),
                              .high = span - std::max(lengths.low, area.dLow)};
        for (const FitOption& option : run.options) {
            const int64_t low = std::max(formed.low, option.sizes.low);
            const int64_t high = std::min(formed.high, option.sizes.high);
            if (low <= high) {
                explanation.band = option.band;
                explanation.sizeLow = span - high;
                explanation.sizeHigh = span - low;
                recorder_.AddExplanation(lane, explanation, touched);
            }
        }
    }
}

// A deletion at the join: each lane's explanation at this one end.
void DeletionSweep::RecordJoined(int64_t x, int64_t y) {
    const int64_t deleted = y - x;
    for (std::size_t lane = 0; lane < lanes_.size(); ++lane) {
        LaneFit& fit = lanes_[lane];
        const Piece& piece = chosen_[lane];
        const int64_t first = piece.noneSurvives ? 0 : firsts_[lane];
        const int64_t last = piece.noneSurvives ? fit.Cuts().Count() : piece.last;
        LaneExplanation explanation{
            .kind = ChangeKind::Deletion, .sizeLow = deleted, .sizeHigh = deleted};
        if (fit.Cuts().Count() > 0) {
            explanation.changed = fit.RunSizes(first, last);
        }
        if (piece.role == Role::AtTheJoin) {
            junctions_[lane].JoinSplits(x, y, n_ - deleted, splits_[lane]);
            explanation.formed = Formed(lane, x, y);
            std::sort(explanation.formed.begin(), explanation.formed.end());
        } else {
            const int64_t formed = fit.Cuts().At(last) - fit.Cuts().At(first) - deleted;
            for (const FitOption& option :
                 fit.OneFormed(first, last, linear_ && first == 0).options) {
                if (option.sizes.low <= formed && formed <= option.sizes.high) {
                    explanation.band = option.band;
                    break;
                }
            }
        }
        std::optional<SizeSpan> touched;
        if (!explanation.changed.empty()) {
            touched = {.low = explanation.changed.front(), .high = explanation.changed.back()};
        }
        recorder_.AddExplanation(lane, explanation, touched);
    }
}

}  // namespace

void SearchDeletions(const Sequence& sequence, const std::vector<std::string>& sites,
                     const DigestOptions& digest, std::vector<LaneFit>& lanes,
                     const ChangeSearch& search, ChangeRecorder& recorder, LocateMemory& memory) {
    if (!lanes.empty()) {
        DeletionSweep(sequence, sites, digest, lanes, search, recorder, memory).Run();
    }
}

}  // namespace tessaly
