// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/line_labels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <string>

#include "analysis/label_groups.h"

namespace tessaly {

namespace {

constexpr double kSpacing = 6;      // between two labels of a row
constexpr double kLeaderStart = 6;  // the leader starts this far over the line

// The wishes in the order of their places, left to right.
struct Ordered {
    std::vector<std::size_t> order;
    std::vector<double> xs;
};

Ordered InOrder(const std::vector<LabelWish>& wishes, const MoleculeLine& line) {
    Ordered ordered;
    ordered.order.resize(wishes.size());
    std::iota(ordered.order.begin(), ordered.order.end(), std::size_t{0});
    std::stable_sort(ordered.order.begin(), ordered.order.end(), [&](std::size_t a, std::size_t b) {
        return wishes[a].position < wishes[b].position;
    });
    for (const std::size_t wish : ordered.order) {
        ordered.xs.push_back(line.XOf(static_cast<double>(wishes[wish].position)));
    }
    return ordered;
}

struct Rows {
    double width = 0.0;
    double bottom = 0.0;
    std::size_t count = 1;
    double lineHeight = 0.0;
};

// Each run's box, or nothing when the rows cannot hold them all: a run
// takes the row nearest the line where it fits over its place, or else
// the row whose labels end soonest, right of them.
std::optional<std::vector<PictureBox>> PlaceInRows(const std::vector<double>& widths,
                                                   const std::vector<double>& over,
                                                   const Rows& rows) {
    std::vector<double> rowEnds(rows.count, -std::numeric_limits<double>::infinity());
    std::vector<PictureBox> boxes;
    boxes.reserve(widths.size());
    for (std::size_t g = 0; g < widths.size(); ++g) {
        const double width = widths[g];
        const double wanted =
            std::clamp(over[g] - width / 2, 0.0, std::max(0.0, rows.width - width));
        const auto free = std::find_if(rowEnds.begin(), rowEnds.end(),
                                       [&](double end) { return end + kSpacing <= wanted; });
        auto row = free;
        double x = wanted;
        if (row == rowEnds.end()) {
            row = std::min_element(rowEnds.begin(), rowEnds.end());
            x = *row + kSpacing;
            if (x + width > rows.width && widths.size() > 1) {
                return std::nullopt;
            }
        }
        *row = x + width;
        const auto index = static_cast<double>(row - rowEnds.begin());
        boxes.push_back({x, rows.bottom - (index + 1) * rows.lineHeight, width, rows.lineHeight});
    }
    return boxes;
}

struct Attempt {
    std::vector<LabelRun> runs;
    std::vector<std::string> texts;
    std::optional<std::vector<PictureBox>> boxes;
};

Attempt TryRuns(std::size_t target, const std::vector<LabelWish>& wishes, const Ordered& ordered,
                const Rows& rows, const TextWidth& textWidth) {
    Attempt attempt;
    attempt.runs = JoinClosestNeighbours(ordered.xs, target);
    std::vector<double> widths;
    std::vector<double> over;
    for (const LabelRun& run : attempt.runs) {
        attempt.texts.push_back(RunText(wishes, ordered.order, run, rows.width, textWidth));
        widths.push_back(textWidth(attempt.texts.back()));
        over.push_back(ordered.xs[run.first]);
    }
    attempt.boxes = PlaceInRows(widths, over, rows);
    return attempt;
}

}  // namespace

double MoleculeLine::XOf(double position) const {
    return left +
           (right - left) * (position - 1) / static_cast<double>(std::max<int64_t>(length, 1));
}

std::vector<PlacedLabel> LayOutLineLabels(const std::vector<LabelWish>& wishes,
                                          const MoleculeLine& line, double width, double top,
                                          double gap, double lineHeight,
                                          const TextWidth& textWidth) {
    const Ordered ordered = InOrder(wishes, line);
    const double bottom = line.y - gap;
    const Rows rows{
        width, bottom,
        static_cast<std::size_t>(std::max(1.0, std::floor((bottom - top) / lineHeight))),
        lineHeight};
    // The most labels that fit, found by halving: fewer runs only ever
    // leave more room, and one always fits.
    Attempt best = TryRuns(wishes.size(), wishes, ordered, rows, textWidth);
    if (!best.boxes) {
        std::size_t fits = 1;
        std::size_t fails = wishes.size();
        best = TryRuns(fits, wishes, ordered, rows, textWidth);
        while (fails - fits > 1) {
            const std::size_t middle = fits + (fails - fits) / 2;
            Attempt attempt = TryRuns(middle, wishes, ordered, rows, textWidth);
            if (attempt.boxes) {
                fits = middle;
                best = std::move(attempt);
            } else {
                fails = middle;
            }
        }
    }
    std::vector<PlacedLabel> placed;
    for (std::size_t g = 0; g < best.runs.size(); ++g) {
        const LabelRun& run = best.runs[g];
        const PictureBox& box = (*best.boxes)[g];
        const double over = ordered.xs[run.first];
        placed.push_back(
            {.text = best.texts[g],
             .wishes = {ordered.order.begin() + static_cast<std::ptrdiff_t>(run.first),
                        ordered.order.begin() + static_cast<std::ptrdiff_t>(run.last) + 1},
             .box = box,
             .from = {over, line.y - kLeaderStart},
             .to = {std::clamp(over, box.x, box.x + box.width), box.y + box.height}});
    }
    return placed;
}

}  // namespace tessaly
