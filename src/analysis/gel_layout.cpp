// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/gel_layout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

namespace tessaly {

namespace {

constexpr int32_t kLabelWidth = 44;
constexpr int32_t kNameRows = 22;
constexpr int32_t kEdgeGap = 8;  // between the edge rows and the ladder's ends
constexpr int32_t kMargin = 6;
constexpr int32_t kHitRows = 2;

int64_t SizeOfBandPart(const GelLane& lane, std::size_t index) {
    return lane.kind == GelLane::Kind::Ladder ? kLadderSizes[index] : lane.fragments[index].size;
}

std::size_t PartCount(const GelLane& lane) {
    return lane.kind == GelLane::Kind::Ladder ? std::size(kLadderSizes) : lane.fragments.size();
}

// The lane's fragments grouped by row, ascending: one slot per row of the
// picture, as a lane of a whole genome's digest holds millions. The rows are
// found first, so that each band's list is taken at its size at once.
std::vector<GelBand> BandsOf(const GelLane& lane, const GelLayout& layout) {
    const int32_t lastRow = std::max(layout.height, 1) - 1;
    std::vector<int32_t> rows(PartCount(lane));
    std::vector<std::size_t> perRow(static_cast<std::size_t>(lastRow) + 1, 0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i] = std::clamp(GelRowOf(SizeOfBandPart(lane, i), layout), 0, lastRow);
        ++perRow[static_cast<std::size_t>(rows[i])];
    }
    std::vector<GelBand> byRow(perRow.size());
    for (std::size_t row = 0; row < perRow.size(); ++row) {
        byRow[row].y = static_cast<int32_t>(row);
        byRow[row].fragments.reserve(perRow[row]);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int64_t size = SizeOfBandPart(lane, i);
        GelBand& band = byRow[static_cast<std::size_t>(rows[i])];
        band.mass += size;
        band.edge = size > kLadderSizes[0] ? -1 : (size < std::end(kLadderSizes)[-1] ? 1 : 0);
        band.passes =
            band.passes || (lane.kind == GelLane::Kind::Entry && lane.Passes(lane.fragments[i]));
        band.fragments.push_back(i);
    }
    std::vector<GelBand> bands;
    for (GelBand& band : byRow) {
        if (!band.fragments.empty()) {
            bands.push_back(std::move(band));
        }
    }
    return bands;
}

// Each lane holds one digest of the same DNA, so a band's stain is its
// share of the lane's mass; the heaviest band of a lane is the brightest.
void SetBrightness(GelLaneLayout& lane) {
    int64_t heaviest = 0;
    for (const GelBand& band : lane.bands) {
        heaviest = std::max(heaviest, band.mass);
    }
    for (GelBand& band : lane.bands) {
        const double share =
            heaviest > 0 ? static_cast<double>(band.mass) / static_cast<double>(heaviest) : 0.0;
        band.brightness = kFaintestBand + (1.0 - kFaintestBand) * share;
    }
}

}  // namespace

int32_t GelRowOf(int64_t size, const GelLayout& layout) {
    if (size > kLadderSizes[0]) {
        return layout.topEdge;
    }
    if (size < std::end(kLadderSizes)[-1]) {
        return layout.bottomEdge;
    }
    const double largest = kLadderSizes[0];
    const double smallest = std::end(kLadderSizes)[-1];
    const double share = (std::log(largest) - std::log(static_cast<double>(size))) /
                         (std::log(largest) - std::log(smallest));
    return layout.top + static_cast<int32_t>(std::lround(share * (layout.bottom - layout.top)));
}

std::optional<int64_t> GelSizeAtRow(int32_t row, const GelLayout& layout) {
    if (row < layout.top || row > layout.bottom || layout.bottom <= layout.top) {
        return std::nullopt;
    }
    const double largest = kLadderSizes[0];
    const double smallest = std::end(kLadderSizes)[-1];
    const double share =
        static_cast<double>(row - layout.top) / static_cast<double>(layout.bottom - layout.top);
    return std::llround(
        std::exp(std::log(largest) - share * (std::log(largest) - std::log(smallest))));
}

int32_t GelWidthForPitch(std::size_t lanes, int32_t pitch) {
    const auto count = static_cast<int64_t>(std::max<std::size_t>(lanes, 1));
    const int64_t width = kLabelWidth + kMargin + count * pitch;
    return static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX));
}

GelLayout LayOutGel(const std::vector<GelLane>& lanes, int32_t width, int32_t height) {
    GelLayout layout;
    layout.width = width;
    layout.height = height;
    layout.labelWidth = kLabelWidth;
    layout.wellRow = kNameRows;
    layout.topEdge = kNameRows + kMargin;
    layout.top = layout.topEdge + kEdgeGap;
    layout.bottomEdge = height - kMargin;
    layout.bottom = layout.bottomEdge - kEdgeGap;
    const auto count = static_cast<int32_t>(std::max<std::size_t>(lanes.size(), 1));
    const int32_t pitch = std::max(4, (width - kLabelWidth - kMargin) / count);
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        GelLaneLayout lane;
        const int32_t from = kLabelWidth + static_cast<int32_t>(i) * pitch;
        lane.left = from + pitch / 8;
        lane.right = from + pitch * 5 / 8;
        lane.pitchRight = from + pitch;
        lane.bands = BandsOf(lanes[i], layout);
        if (lanes[i].window) {
            const SizeWindow& window = *lanes[i].window;
            lane.bracket = std::pair(GelRowOf(window.max, layout),
                                     GelRowOf(std::max<int64_t>(window.min, 1), layout));
        }
        SetBrightness(lane);
        layout.lanes.push_back(std::move(lane));
    }
    return layout;
}

std::optional<std::pair<std::size_t, std::size_t>> GelBandAt(const GelLayout& layout, int32_t x,
                                                             int32_t y) {
    for (std::size_t l = 0; l < layout.lanes.size(); ++l) {
        const GelLaneLayout& lane = layout.lanes[l];
        if (x < lane.left || x >= lane.right) {
            continue;
        }
        std::optional<std::size_t> nearest;
        int32_t distance = kHitRows + 1;
        for (std::size_t b = 0; b < lane.bands.size(); ++b) {
            const int32_t d = std::abs(lane.bands[b].y - y);
            if (d < distance) {
                distance = d;
                nearest = b;
            }
        }
        if (nearest) {
            return std::pair(l, *nearest);
        }
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace tessaly
