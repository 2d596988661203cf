// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "domain/enzyme_entry.h"

namespace tessaly {

// One band read off a gel, as an observed-bands file holds it: the name of
// the conditions entry whose lane shows it and the size the gel gives it,
// both as written, with the file's line it stands on (from 1). A band that
// held two fragments that ran together is one band.
struct ObservedBand {
    std::string enzyme;
    std::string size;
    std::size_t line = 0;

    friend bool operator==(const ObservedBand&, const ObservedBand&) = default;
};

// The bands seen in the lane of one checked entry, in the file's order.
struct ObservedLane {
    std::size_t entryIndex = 0;  // into the conditions list
    std::vector<int32_t> sizes;

    friend bool operator==(const ObservedLane&, const ObservedLane&) = default;
};

// Gives every band to the first checked entry of its name, ASCII letter
// case ignored as the list's own duplicate check ignores it, its size read
// by the size rule. One lane per checked entry that has a band, in list
// order; a checked entry with none is a lane not read, and is left out.
// Throws, naming `source` and the band's line, for a band that names no
// checked entry or whose size is no integer.
std::vector<ObservedLane> MatchObservedBands(const std::vector<ObservedBand>& bands,
                                             const ConditionsList& conditions,
                                             const std::string& source);

// Sizes typed for one lane, separated by spaces, tabs or commas, each read
// by the size rule. Throws for one that is no integer.
std::vector<int32_t> ReadTypedSizes(const std::string& text);

}  // namespace tessaly
