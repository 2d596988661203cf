// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "analysis/circle_labels.h"

namespace tessaly {

// A run of neighbouring wishes shown as one label: positions [first, last]
// of an order of the wishes by their places.
struct LabelRun {
    std::size_t first = 0;
    std::size_t last = 0;
};

// The runs left when neighbours are joined, those whose places lie closest
// together first, until `target` runs remain (at least one). `places` are
// those of the ordered wishes, ascending or descending; a run's gap to the
// next is between its last place and the next run's first. Takes time in
// proportion to the places, so that a genome's sites group as fast as a
// plasmid's.
std::vector<LabelRun> JoinClosestNeighbours(const std::vector<double>& places, std::size_t target);

// The text of a label showing the wishes `order[run.first..run.last]`, at
// most `widest` pixels wide where it can be: each wish's text joined by
// ", " ("HincII (651), SalI (651)"); where that is too wide, each entry's
// name with the number of its sites when more than one ("DraI x3,
// HincII"); where that is too wide too, as many names as fit and how many
// more there are ("DraI x3 and 4 more").
std::string RunText(const std::vector<LabelWish>& wishes, const std::vector<std::size_t>& order,
                    const LabelRun& run, double widest, const TextWidth& textWidth);

}  // namespace tessaly
