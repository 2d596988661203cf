// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/gel_lanes.h"
#include "analysis/plasmid_layout.h"
#include "domain/digest_options.h"
#include "domain/enzyme_entry.h"
#include "domain/region.h"
#include "ui/region_table_model.h"

namespace tessaly::ui {

// Gives the gel of a map. Called the first time the Gel view is chosen, so
// that Build Map searches no site twice for a view that may never be looked
// at; it throws when it cannot.
using GelMaker = std::function<std::vector<GelLane>()>;

// Gives the plasmid map of a map's sequence, its regions left out (the map
// window has them): the molecule's name, the checked entries' sites and the
// record's features. Called the first time the Plasmid view is chosen; it
// throws when it cannot.
using PlasmidMaker = std::function<PlasmidMap()>;

// Everything the map window shows of one Build Map, handed over whole.
struct BuiltMap {
    RegionList regions{};
    // The length of the sequence the map was built on, which lays it out.
    int32_t length = 0;
    DigestOptions digest{};
    // The conditions and the sequence file's name as they stood at the
    // build. The fragment report does not use them: it records the list and
    // the name as they are when it is saved.
    std::shared_ptr<const ConditionsList> conditions{};
    std::string sequenceName{};
    // Behind the tooltips of the table's rows and of the picture's regions.
    RegionExplainer explain{};
    // Names the features at a position for the readout.
    FeatureNamer features{};
    GelMaker makeGel{};
    PlasmidMaker makePlasmid{};
    // Added to the pointer line over a region (what a located change was).
    std::string note{};
    // Why the map has no region, naming the entry; empty when it has some.
    std::string emptyReason{};
};

}  // namespace tessaly::ui
