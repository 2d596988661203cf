// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "analysis/gel_lanes.h"
#include "analysis/gel_migration.h"

namespace tessaly {

// The faintest band's brightness: the lightest fragment stays visible.
inline constexpr double kFaintestBand = 0.25;

// How the gel is run: its agarose, and the tolerance bands are read with
// (Locate's, in thousandths of a percent; 0 for none), which merges
// fragments the gel itself would part when it is the coarser of the two.
struct GelRun {
    double agarose = kDefaultAgarose;
    int32_t toleranceMillipercent = 0;
};

// One band: fragments of a lane that run together, as the gel cannot part
// them.
struct GelBand {
    int32_t y = 0;
    double distance = 0.0;  // from the well, as a share of the run (mass-weighted)
    double mass = 0.0;      // the ladder's ng; a digest's sum of sizes, as stain sees it
    double brightness =
        0.0;              // kFaintestBand to 1, growing with the mass; 1 for the lane's heaviest
    bool passes = false;  // one of its fragments passes the lane's window
    bool faded = false;   // it runs outside the sizes the gel resolves
    std::vector<std::size_t> fragments;  // into the lane's fragments, largest first
};

struct GelLaneLayout {
    int32_t left = 0;                                    // the band's first column
    int32_t right = 0;                                   // one past its last
    int32_t pitchRight = 0;                              // one past the last column the lane owns
    std::vector<GelBand> bands;                          // from the well down
    std::optional<std::pair<int32_t, int32_t>> bracket;  // the rows of max size and min size
};

// Where everything of a gel picture of width x height lies.
struct GelLayout {
    int32_t width = 0;
    int32_t height = 0;
    int32_t labelWidth = 0;  // the ladder's labels, left of the lanes
    int32_t wellRow = 0;
    int32_t top = 0;     // the row of distance 0, the well's foot
    int32_t bottom = 0;  // the row of the dye front
    MigrationModel model;
    GelRun run;
    std::optional<LadderCalibration> calibration;  // from the gel's ladder lane
    std::vector<int64_t> ladderSizes;              // largest first, for the labels
    std::pair<int32_t, int32_t> rangeRows;         // the resolving range's largest and smallest
    std::vector<GelLaneLayout> lanes;
};

// The row a band that runs `distance` of the way lies on.
int32_t GelRowOfDistance(double distance, const GelLayout& layout);

// The row where the model runs a fragment of `size`.
int32_t GelRowOf(int64_t size, const GelLayout& layout);

// The size the ladder reads at `row`; none above its largest band or below
// its smallest.
std::optional<int64_t> GelSizeAtRow(int32_t row, const GelLayout& layout);

// The fragments of `sizes` grouped into the bands they run as: each band
// starts at the largest fragment left and holds every fragment that runs
// closer to it than a band's width (kBandWidth) or, by the reading's rule,
// within the tolerance of it. Bands from the well down, each largest first.
std::vector<std::vector<std::size_t>> CoMigratingBands(std::span<const int64_t> sizes,
                                                       const MigrationModel& model,
                                                       int32_t toleranceMillipercent);

// Lays the lanes out side by side in a picture of width x height, each
// lane's fragments in the bands they run as on a gel of `run`; the ladder
// lane, when there is one, calibrates the size read at a row.
GelLayout LayOutGel(const std::vector<GelLane>& lanes, int32_t width, int32_t height,
                    const GelRun& run = {});

// The width at which LayOutGel gives each of `lanes` lanes `pitch` columns.
int32_t GelWidthForPitch(std::size_t lanes, int32_t pitch);

// The lane and band under a point, if a band lies within two rows of it.
std::optional<std::pair<std::size_t, std::size_t>> GelBandAt(const GelLayout& layout, int32_t x,
                                                             int32_t y);

}  // namespace tessaly
