// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "domain/ladder.h"

namespace tessaly {

// The agarose percentages a gel may have, and the one it has unless told.
inline constexpr double kLeastAgarose = 0.5;
inline constexpr double kMostAgarose = 3.0;
inline constexpr double kDefaultAgarose = 1.0;

// A band's width on the gel, as a share of the run: bands closer than that
// run as one.
inline constexpr double kBandWidth = 0.01;

// The sizes, in bp, a gel separates by a distance linear in their logarithm.
struct ResolvingRange {
    double smallest = 0.0;
    double largest = 0.0;

    bool Holds(double size) const { return smallest <= size && size <= largest; }
};

// Where DNA of a given size runs on an agarose gel, as a distance from the
// well in fractions of the run (0 the well, 1 the dye front):
// - inside the resolving range of the percentage the distance falls
//   linearly with the logarithm of the size, from 0.88 at the range's
//   smallest size to 0.12 at its largest;
// - beyond it the bands crowd together: larger ones close in on a limiting
//   distance of 0.04 (the compression zone below the well), smaller ones on
//   the front at 0.98, each approached exponentially with the slope of the
//   range at its end, so the curve is smooth and falls strictly.
// The range is interpolated, in the logarithm of the size and linearly in
// the percentage, between the published ranges of standard agarose
// (docs/gel.md has the table and its source).
class MigrationModel {
  public:
    // `percent` is clamped to kLeastAgarose..kMostAgarose.
    explicit MigrationModel(double percent = kDefaultAgarose);

    double Percent() const { return percent_; }
    const ResolvingRange& Range() const { return range_; }

    // The distance a band of `size` bp runs, in 0..1.
    double Distance(double size) const;

  private:
    double percent_;
    ResolvingRange range_;
    double slope_;  // distance per unit of the size's natural logarithm, in the range
};

// The resolving range of standard agarose at `percent` (clamped).
ResolvingRange AgaroseResolvingRange(double percent);

// Reads sizes off a gel as a biologist does against the ladder run beside
// the digests: the distances of the ladder's bands, from the model, are the
// calibration points, and between two neighbours the size's logarithm is
// linear in the distance, so the calibration passes through every band of
// the ladder.
class LadderCalibration {
  public:
    LadderCalibration(const Ladder& ladder, const MigrationModel& model);

    // The size at `distance`; none beyond the ladder's largest and smallest
    // bands, where the ladder tells nothing.
    std::optional<int64_t> SizeAt(double distance) const;
    // The distances of the ladder's largest and smallest bands.
    std::pair<double, double> Extent() const { return {distances_.front(), distances_.back()}; }

  private:
    std::vector<double> distances_;  // ascending
    std::vector<double> logSizes_;   // descending with them
};

}  // namespace tessaly
