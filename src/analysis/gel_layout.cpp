// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/gel_layout.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace tessaly {

namespace {

constexpr int32_t kLabelWidth = 44;
constexpr int32_t kNameRows = 22;
constexpr int32_t kWellRows = 3;
constexpr int32_t kMargin = 6;
constexpr int32_t kHitRows = 2;

double MassOf(const GelLane& lane, std::size_t index) {
    return index < lane.masses.size() ? lane.masses[index]
                                      : static_cast<double>(lane.fragments[index].size);
}

// The band's fragments come largest first, so a run of one size (a genome's
// digest has many) asks the model once.
GelBand BandOf(const GelLane& lane, std::vector<std::size_t> fragments, const GelLayout& layout) {
    GelBand band;
    double weighted = 0.0;
    int64_t lastSize = -1;
    double distance = 0.0;
    for (const std::size_t i : fragments) {
        const int64_t size = lane.fragments[i].size;
        if (size != lastSize) {
            distance = layout.model.Distance(static_cast<double>(size));
            lastSize = size;
        }
        const double mass = MassOf(lane, i);
        band.mass += mass;
        weighted += mass * distance;
        band.passes =
            band.passes || (lane.kind == GelLane::Kind::Entry && lane.Passes(lane.fragments[i]));
    }
    band.distance = band.mass > 0.0 ? weighted / band.mass : distance;
    band.y = GelRowOfDistance(band.distance, layout);
    const ResolvingRange& range = layout.model.Range();
    band.faded = band.distance < layout.model.Distance(range.largest) ||
                 band.distance > layout.model.Distance(range.smallest);
    band.fragments = std::move(fragments);
    return band;
}

std::vector<GelBand> BandsOf(const GelLane& lane, const GelLayout& layout) {
    std::vector<int64_t> sizes(lane.fragments.size());
    std::transform(lane.fragments.begin(), lane.fragments.end(), sizes.begin(),
                   [](const WholeFragment& fragment) { return fragment.size; });
    std::vector<GelBand> bands;
    for (std::vector<std::size_t>& members :
         CoMigratingBands(sizes, layout.model, layout.run.toleranceMillipercent)) {
        bands.push_back(BandOf(lane, std::move(members), layout));
    }
    return bands;
}

// Each lane holds one digest of the same DNA, so a band's stain is its
// share of the lane's mass; the heaviest band of a lane is the brightest.
void SetBrightness(GelLaneLayout& lane) {
    double heaviest = 0.0;
    for (const GelBand& band : lane.bands) {
        heaviest = std::max(heaviest, band.mass);
    }
    for (GelBand& band : lane.bands) {
        const double share = heaviest > 0.0 ? band.mass / heaviest : 0.0;
        band.brightness = kFaintestBand + (1.0 - kFaintestBand) * share;
    }
}

void CalibrateOnLadder(const std::vector<GelLane>& lanes, GelLayout& layout) {
    const auto ladder = std::find_if(lanes.begin(), lanes.end(), [](const GelLane& lane) {
        return lane.kind == GelLane::Kind::Ladder;
    });
    if (ladder == lanes.end() || ladder->fragments.empty()) {
        return;
    }
    for (const WholeFragment& band : ladder->fragments) {
        layout.ladderSizes.push_back(band.size);
    }
    std::sort(layout.ladderSizes.begin(), layout.ladderSizes.end(), std::greater<>());
    Ladder calibrating{ladder->name, {}};
    for (const int64_t size : layout.ladderSizes) {
        calibrating.bands.push_back({size, 0.0});
    }
    layout.calibration.emplace(calibrating, layout.model);
}

}  // namespace

int32_t GelRowOfDistance(double distance, const GelLayout& layout) {
    return layout.top + static_cast<int32_t>(std::lround(distance * (layout.bottom - layout.top)));
}

int32_t GelRowOf(int64_t size, const GelLayout& layout) {
    return GelRowOfDistance(layout.model.Distance(static_cast<double>(size)), layout);
}

std::optional<int64_t> GelSizeAtRow(int32_t row, const GelLayout& layout) {
    if (!layout.calibration || layout.bottom <= layout.top) {
        return std::nullopt;
    }
    const double rows = static_cast<double>(layout.bottom - layout.top);
    double distance = static_cast<double>(row - layout.top) / rows;
    // The row of a ladder's end band reads that band, though rounding put
    // its distance a little beyond it.
    const auto [first, last] = layout.calibration->Extent();
    if (std::abs(distance - first) <= 0.5 / rows) {
        distance = std::max(distance, first);
    }
    if (std::abs(distance - last) <= 0.5 / rows) {
        distance = std::min(distance, last);
    }
    return layout.calibration->SizeAt(distance);
}

namespace {

// The fragments' indices, largest first, those of one size in their order.
// Where sizes and indices fit 32 bits, as a digest's always do, each is
// sorted as one key holding both, a radix sort of its size eleven bits a
// pass, so that sorting never looks a size up nor compares two: a whole
// genome's lanes hold millions of fragments.
std::vector<std::size_t> LargestFirst(std::span<const int64_t> sizes) {
    std::vector<std::size_t> order(sizes.size());
    const bool packs =
        sizes.size() <= UINT32_MAX && std::all_of(sizes.begin(), sizes.end(), [](int64_t size) {
            return size >= 0 && size <= int64_t{UINT32_MAX};
        });
    if (!packs) {
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
        return order;
    }
    std::vector<uint64_t> keys(sizes.size());
    int64_t largest = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        keys[i] = (static_cast<uint64_t>(sizes[i]) << 32) | i;
        largest = std::max(largest, sizes[i]);
    }
    // Each pass is stable, and takes the digits largest first.
    constexpr int kDigitBits = 11;
    constexpr std::size_t kDigits = std::size_t{1} << kDigitBits;
    std::vector<uint64_t> sorted(keys.size());
    const int bits = std::bit_width(static_cast<uint64_t>(largest));
    for (int shift = 32; shift < 32 + bits; shift += kDigitBits) {
        std::vector<std::size_t> next(kDigits + 1, 0);
        const auto digitOf = [&](uint64_t key) {
            return kDigits - 1 - static_cast<std::size_t>((key >> shift) & (kDigits - 1));
        };
        for (const uint64_t key : keys) {
            ++next[digitOf(key) + 1];
        }
        for (std::size_t d = 0; d < kDigits; ++d) {
            next[d + 1] += next[d];
        }
        for (const uint64_t key : keys) {
            sorted[next[digitOf(key)]++] = key;
        }
        keys.swap(sorted);
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        order[i] = static_cast<std::size_t>(keys[i] & UINT32_MAX);
    }
    return order;
}

}  // namespace

std::vector<std::vector<std::size_t>> CoMigratingBands(std::span<const int64_t> sizes,
                                                       const MigrationModel& model,
                                                       int32_t toleranceMillipercent) {
    const std::vector<std::size_t> order = LargestFirst(sizes);
    std::vector<std::vector<std::size_t>> bands;
    int64_t first = 0;
    double firstDistance = 0.0;
    int64_t lastSize = -1;
    for (const std::size_t i : order) {
        // A whole genome's digest holds many fragments of one size: they
        // join the band of the first of them without asking the model.
        if (sizes[i] == lastSize) {
            bands.back().push_back(i);
            continue;
        }
        lastSize = sizes[i];
        const double distance = model.Distance(static_cast<double>(sizes[i]));
        // |first - size| <= tolerance x size, as a band is read.
        const bool tolerated =
            (first - sizes[i]) * 100'000 <= int64_t{toleranceMillipercent} * sizes[i];
        if (bands.empty() || (distance - firstDistance >= kBandWidth && !tolerated)) {
            bands.emplace_back();
            first = sizes[i];
            firstDistance = distance;
        }
        bands.back().push_back(i);
    }
    return bands;
}

int32_t GelWidthForPitch(std::size_t lanes, int32_t pitch) {
    const auto count = static_cast<int64_t>(std::max<std::size_t>(lanes, 1));
    const int64_t width = kLabelWidth + kMargin + count * pitch;
    return static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX));
}

GelLayout LayOutGel(const std::vector<GelLane>& lanes, int32_t width, int32_t height,
                    const GelRun& run) {
    GelLayout layout{.width = width,
                     .height = height,
                     .labelWidth = kLabelWidth,
                     .wellRow = kNameRows,
                     .top = kNameRows + kWellRows,
                     .bottom = height - kMargin,
                     .model = MigrationModel(run.agarose),
                     .run = run,
                     .calibration = std::nullopt,
                     .ladderSizes = {},
                     .rangeRows = {},
                     .lanes = {}};
    const ResolvingRange& range = layout.model.Range();
    layout.rangeRows = {GelRowOfDistance(layout.model.Distance(range.largest), layout),
                        GelRowOfDistance(layout.model.Distance(range.smallest), layout)};
    CalibrateOnLadder(lanes, layout);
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
