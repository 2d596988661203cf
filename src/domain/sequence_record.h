// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "domain/region.h"

namespace tessaly {

// What a record says of its molecule's ends. Files that say nothing (raw
// and FASTA) hold a circle, as every sequence did before records had a
// topology.
enum class Topology { Unstated, Circular, Linear };

// One annotated feature of a record: its key ("CDS"), its name (from
// /label, /gene, /product or /note), its location as the file writes it,
// and the stretches it covers, ascending; a stretch across the origin is
// split at N and 1.
struct Feature {
    std::string key;
    std::string name;
    std::string location;
    RegionList spans;

    friend bool operator==(const Feature&, const Feature&) = default;
};

// What is known of a loaded sequence besides its letters.
struct SequenceFacts {
    Topology topology = Topology::Unstated;
    std::vector<Feature> features;
    std::string recordName;
    std::size_t recordNumber = 1;  // 1-based
    std::size_t recordCount = 1;
};

}  // namespace tessaly
