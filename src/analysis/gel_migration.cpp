// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/gel_migration.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tessaly {

namespace {

// The effective range of separation of linear DNA in standard agarose:
// Sambrook and Russell, Molecular Cloning (3rd ed., 2001), Table 5-1.
struct RangeAt {
    double percent;
    double smallest;
    double largest;
};
constexpr RangeAt kPublishedRanges[] = {
    {0.3, 5000, 60000}, {0.6, 1000, 20000}, {0.7, 800, 10000}, {0.9, 500, 7000},
    {1.2, 400, 6000},   {1.5, 200, 3000},   {2.0, 100, 2000},
};

constexpr double kRangeSmallestAt = 0.88;  // where the range's smallest size runs
constexpr double kRangeLargestAt = 0.12;   // and its largest
constexpr double kLimitingDistance = 0.04;
constexpr double kFrontDistance = 0.98;

// Between the two published percentages around `percent`, or past the last
// two beyond them (the table stops at 2 %).
double Interpolated(double percent, double RangeAt::*bound) {
    const RangeAt* upper = std::find_if(std::begin(kPublishedRanges), std::end(kPublishedRanges),
                                        [&](const RangeAt& at) { return at.percent >= percent; });
    if (upper == std::begin(kPublishedRanges)) {
        ++upper;
    }
    if (upper == std::end(kPublishedRanges)) {
        --upper;
    }
    const RangeAt* lower = upper - 1;
    const double share = (percent - lower->percent) / (upper->percent - lower->percent);
    return std::exp(std::log((*lower).*bound) +
                    share * (std::log((*upper).*bound) - std::log((*lower).*bound)));
}

}  // namespace

ResolvingRange AgaroseResolvingRange(double percent) {
    const double clamped = std::clamp(percent, kLeastAgarose, kMostAgarose);
    return {Interpolated(clamped, &RangeAt::smallest), Interpolated(clamped, &RangeAt::largest)};
}

MigrationModel::MigrationModel(double percent)
    : percent_(std::clamp(percent, kLeastAgarose, kMostAgarose)),
      range_(AgaroseResolvingRange(percent_)),
      slope_((kRangeSmallestAt - kRangeLargestAt) /
             (std::log(range_.largest) - std::log(range_.smallest))) {}

double MigrationModel::Distance(double size) const {
    const double x = std::log(std::max(size, 1.0));
    const double low = std::log(range_.smallest);
    const double high = std::log(range_.largest);
    if (x > high) {
        const double room = kRangeLargestAt - kLimitingDistance;
        return kLimitingDistance + room * std::exp(-slope_ * (x - high) / room);
    }
    if (x < low) {
        const double room = kFrontDistance - kRangeSmallestAt;
        return kFrontDistance - room * std::exp(-slope_ * (low - x) / room);
    }
    return kRangeSmallestAt - slope_ * (x - low);
}

LadderCalibration::LadderCalibration(const Ladder& ladder, const MigrationModel& model) {
    for (const LadderBand& band : ladder.bands) {
        distances_.push_back(model.Distance(static_cast<double>(band.size)));
        logSizes_.push_back(std::log(static_cast<double>(band.size)));
    }
}

std::optional<int64_t> LadderCalibration::SizeAt(double distance) const {
    if (distances_.empty() || distance < distances_.front() || distance > distances_.back()) {
        return std::nullopt;
    }
    const auto above = std::lower_bound(distances_.begin(), distances_.end(), distance);
    const auto i = static_cast<std::size_t>(above - distances_.begin());
    if (i == 0 || *above == distance) {
        return std::llround(std::exp(logSizes_[i]));
    }
    const double share = (distance - distances_[i - 1]) / (distances_[i] - distances_[i - 1]);
    return std::llround(std::exp(logSizes_[i - 1] + share * (logSizes_[i] - logSizes_[i - 1])));
}

}  // namespace tessaly
