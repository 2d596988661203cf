// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/gel_layout.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numeric>

#include "analysis/two_threads.h"

namespace tessaly {

namespace {

constexpr int32_t kLabelWidth = 44;
constexpr int32_t kNameRows = 22;
constexpr int32_t kWellRows = 3;
constexpr int32_t kMargin = 6;
constexpr int32_t kHitRows = 2;

// A lane's fragments grouped into bands, in one order: the fragments'
// indices largest first (those of one size in their order), their sizes in
// that order, and where in it each band begins.
struct BandGrouping {
    std::vector<std::size_t> order;
    std::vector<int64_t> sortedSizes;
    std::vector<std::size_t> bandStarts;
};

// The model's distances of the sizes below kTabledSizes, each worked out
// once, when first asked for: a whole genome's lanes ask for millions of
// sizes, nearly all of them small.
class TabledDistances {
  public:
    static constexpr int64_t kTabledSizes = int64_t{1} << 16;

    explicit TabledDistances(const MigrationModel& model) : model_(model) {}

    double operator()(int64_t size) {
        if (size < 0 || size >= kTabledSizes) {
            return model_.Distance(static_cast<double>(size));
        }
        if (table_.empty()) {
            table_.assign(static_cast<std::size_t>(kTabledSizes), -1.0);
        }
        double& distance = table_[static_cast<std::size_t>(size)];
        if (distance < 0.0) {
            distance = model_.Distance(static_cast<double>(size));
        }
        return distance;
    }

  private:
    const MigrationModel& model_;
    std::vector<double> table_;  // -1 where not yet asked for
};

// The fragments' indices, largest first, those of one size in their order,
// with their sizes in that order. Where sizes and indices fit 32 bits, as a
// digest's always do, each is sorted as one key holding both, a radix sort
// of its size eleven bits a pass, so that sorting never looks a size up nor
// compares two: a whole genome's lanes hold millions of fragments.
void SortLargestFirst(std::span<const int64_t> sizes, BandGrouping& grouping) {
    std::vector<std::size_t>& order = grouping.order;
    const bool packs =
        sizes.size() <= UINT32_MAX && std::all_of(sizes.begin(), sizes.end(), [](int64_t size) {
            return size >= 0 && size <= int64_t{UINT32_MAX};
        });
    if (!packs) {
        order.resize(sizes.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return sizes[a] > sizes[b]; });
        for (const std::size_t i : order) {
            grouping.sortedSizes.push_back(sizes[i]);
        }
        return;
    }
    // Scratch that every key is written to before it is read: left
    // uninitialised, as a lane can hold millions.
    const std::size_t count = sizes.size();
    auto keys = std::make_unique_for_overwrite<uint64_t[]>(count);
    auto sorted = std::make_unique_for_overwrite<uint64_t[]>(count);
    int64_t largest = 0;
    for (std::size_t i = 0; i < count; ++i) {
        keys[i] = (static_cast<uint64_t>(sizes[i]) << 32) | i;
        largest = std::max(largest, sizes[i]);
    }
    // Each pass is stable, and takes the digits largest first.
    constexpr int kDigitBits = 11;
    constexpr std::size_t kDigits = std::size_t{1} << kDigitBits;
    const auto bits = static_cast<int>(std::bit_width(static_cast<uint64_t>(largest)));
    for (int shift = 32; shift < 32 + bits; shift += kDigitBits) {
        std::array<std::size_t, kDigits + 1> next{};
        const auto digitOf = [&](uint64_t key) {
            return kDigits - 1 - static_cast<std::size_t>((key >> shift) & (kDigits - 1));
        };
        for (std::size_t i = 0; i < count; ++i) {
            ++next[digitOf(keys[i]) + 1];
        }
        for (std::size_t d = 0; d < kDigits; ++d) {
            next[d + 1] += next[d];
        }
        for (std::size_t i = 0; i < count; ++i) {
            sorted[next[digitOf(keys[i])]++] = keys[i];
        }
        keys.swap(sorted);
    }
    order.reserve(count);
    grouping.sortedSizes.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        order.push_back(static_cast<std::size_t>(keys[i] & UINT32_MAX));
        grouping.sortedSizes.push_back(static_cast<int64_t>(keys[i] >> 32));
    }
}

template <typename DistanceOf>
BandGrouping GroupWith(std::span<const int64_t> sizes, DistanceOf&& distanceOf,
                       int32_t toleranceMillipercent) {
    BandGrouping grouping;
    SortLargestFirst(sizes, grouping);
    int64_t first = 0;
    double firstDistance = 0.0;
    int64_t lastSize = -1;
    for (std::size_t k = 0; k < grouping.sortedSizes.size(); ++k) {
        const int64_t size = grouping.sortedSizes[k];
        // A whole genome's digest holds many fragments of one size: they
        // join the band of the first of them without asking the model.
        if (size == lastSize) {
            continue;
        }
        lastSize = size;
        const double distance = distanceOf(size);
        // |first - size| <= tolerance x size, as a band is read.
        const bool tolerated = (first - size) * 100'000 <= int64_t{toleranceMillipercent} * size;
        if (grouping.bandStarts.empty() || (distance - firstDistance >= kBandWidth && !tolerated)) {
            grouping.bandStarts.push_back(k);
            first = size;
            firstDistance = distance;
        }
    }
    return grouping;
}

// The band's fragments come largest first, so a run of one size (a genome's
// digest has many) asks the model once; their sizes come in that order too,
// so that the band reads them one after another.
GelBand BandOf(const GelLane& lane, std::span<const int64_t> sizes,
               std::span<const std::size_t> fragments, const GelLayout& layout,
               TabledDistances& distanceOf) {
    GelBand band;
    double weighted = 0.0;
    int64_t lastSize = -1;
    double distance = 0.0;
    const bool weighed = !lane.masses.empty();
    const bool windowed = lane.kind == GelLane::Kind::Entry && lane.window.has_value();
    for (std::size_t k = 0; k < sizes.size(); ++k) {
        const int64_t size = sizes[k];
        if (size != lastSize) {
            distance = distanceOf(size);
            lastSize = size;
        }
        const double mass = weighed && fragments[k] < lane.masses.size()
                                ? lane.masses[fragments[k]]
                                : static_cast<double>(size);
        band.mass += mass;
        weighted += mass * distance;
        band.passes = band.passes || (windowed && lane.window->Passes(size));
    }
    band.distance = band.mass > 0.0 ? weighted / band.mass : distance;
    band.y = GelRowOfDistance(band.distance, layout);
    const ResolvingRange& range = layout.model.Range();
    band.faded = band.distance < layout.model.Distance(range.largest) ||
                 band.distance > layout.model.Distance(range.smallest);
    band.fragments.assign(fragments.begin(), fragments.end());
    return band;
}

std::vector<GelBand> BandsOf(const GelLane& lane, const GelLayout& layout,
                             TabledDistances& distanceOf) {
    std::vector<int64_t> sizes(lane.fragments.size());
    std::transform(lane.fragments.begin(), lane.fragments.end(), sizes.begin(),
                   [](const WholeFragment& fragment) { return fragment.size; });
    const BandGrouping grouping = GroupWith(sizes, distanceOf, layout.run.toleranceMillipercent);
    std::vector<GelBand> bands;
    bands.reserve(grouping.bandStarts.size());
    for (std::size_t b = 0; b < grouping.bandStarts.size(); ++b) {
        const std::size_t from = grouping.bandStarts[b];
        const std::size_t to =
            b + 1 < grouping.bandStarts.size() ? grouping.bandStarts[b + 1] : grouping.order.size();
        bands.push_back(BandOf(lane, std::span(grouping.sortedSizes).subspan(from, to - from),
                               std::span(grouping.order).subspan(from, to - from), layout,
                               distanceOf));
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

// One lane's columns from `from` on, its bands and its window's bracket.
GelLaneLayout LayOutLane(const GelLane& lane, int32_t from, int32_t pitch, const GelLayout& layout,
                         TabledDistances& distances) {
    GelLaneLayout laid;
    laid.left = from + pitch / 8;
    laid.right = from + pitch * 5 / 8;
    laid.pitchRight = from + pitch;
    laid.bands = BandsOf(lane, layout, distances);
    if (lane.window) {
        const SizeWindow& window = *lane.window;
        laid.bracket = std::pair(GelRowOf(window.max, layout),
                                 GelRowOf(std::max<int64_t>(window.min, 1), layout));
    }
    SetBrightness(laid);
    return laid;
}

std::vector<std::size_t> LargestLanesFirst(const std::vector<GelLane>& lanes) {
    std::vector<std::size_t> order(lanes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return lanes[a].fragments.size() > lanes[b].fragments.size();
    });
    return order;
}

// A second thread pays from about this many fragments in all: a whole
// genome's gel holds millions, a plasmid's a few hundred.
constexpr std::size_t kFragmentsWorthAThread = std::size_t{1} << 16;

unsigned ThreadsFor(const std::vector<GelLane>& lanes) {
    std::size_t fragments = 0;
    for (const GelLane& lane : lanes) {
        fragments += lane.fragments.size();
    }
    return fragments >= kFragmentsWorthAThread ? ThreadsToUse() : 1;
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

std::vector<std::vector<std::size_t>> CoMigratingBands(std::span<const int64_t> sizes,
                                                       const MigrationModel& model,
                                                       int32_t toleranceMillipercent) {
    const BandGrouping grouping = GroupWith(
        sizes, [&](int64_t size) { return model.Distance(static_cast<double>(size)); },
        toleranceMillipercent);
    std::vector<std::vector<std::size_t>> bands;
    for (std::size_t b = 0; b < grouping.bandStarts.size(); ++b) {
        const std::size_t to =
            b + 1 < grouping.bandStarts.size() ? grouping.bandStarts[b + 1] : grouping.order.size();
        bands.emplace_back(
            grouping.order.begin() + static_cast<std::ptrdiff_t>(grouping.bandStarts[b]),
            grouping.order.begin() + static_cast<std::ptrdiff_t>(to));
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
    layout.lanes.resize(lanes.size());
    // The lanes largest first, taken in turn by the threads, so that neither
    // is left with a genome's largest lane at the end.
    const std::vector<std::size_t> order = LargestLanesFirst(lanes);
    std::atomic<std::size_t> next = 0;
    std::atomic<bool> stop = false;
    OnThreads(ThreadsFor(lanes), stop, [&](unsigned) {
        TabledDistances distances(layout.model);
        for (std::size_t k = next++; k < order.size() && !stop.load(); k = next++) {
            const std::size_t i = order[k];
            layout.lanes[i] = LayOutLane(lanes[i], kLabelWidth + static_cast<int32_t>(i) * pitch,
                                         pitch, layout, distances);
        }
    });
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
