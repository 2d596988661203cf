// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "analysis/region_provenance.h"
#include "domain/digest_options.h"
#include "domain/enzyme_entry.h"
#include "domain/region.h"
#include "domain/sequence.h"
#include "domain/sequence_record.h"

namespace tessaly {

// A fragment by its ends, "1163..3074".
std::string FragmentSpan(const WholeFragment& fragment);

// The line naming an entry's fragment that holds a region:
// "DraI: fragment 2308..2900, size 592"; the closing fragment of a circle
// reads "fragment 4500..120 across the origin, size 725"; none at all,
// "DraI: no fragment holds this region".
std::string HoldingFragmentLine(const std::string& entryName,
                                const std::optional<WholeFragment>& fragment,
                                const DigestOptions& digest);

// Why a region of a map is there: one holding-fragment line per checked
// entry, in list order, then "Feature: TEXT" for each feature of the
// sequence that overlaps it.
std::vector<std::string> ProvenanceLines(const Sequence& sequence, const ConditionsList& conditions,
                                         const DigestOptions& digest,
                                         const std::vector<Feature>& features,
                                         const Region& region);

// The rows of a map's explanation, each appended to `line` (one buffer
// serves every row, as a map can explain millions of regions):
// "Region NUMBER\tFIRST\tLAST", then "\tENZYME\tFIRST\tLAST\tSIZE" for each
// holding fragment and "\tFeature\tTEXT" for each overlapping feature.
void AppendRegionRow(std::string& line, std::size_t number, const Region& region);
void AppendHolderRow(std::string& line, const std::string& entryName,
                     const WholeFragment& fragment);
void AppendFeatureRow(std::string& line, const Feature& feature);

}  // namespace tessaly
