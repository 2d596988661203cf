// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>

#include "analysis/region_provenance.h"
#include "domain/digest_options.h"
#include "domain/enzyme_entry.h"
#include "domain/region.h"
#include "domain/sequence.h"
#include "domain/sequence_record.h"

namespace tessaly {

// Writes, for each region, a line "Region NUMBER\tFIRST\tLAST" and under it
// one line "\tENZYME\tFIRST\tLAST\tSIZE" per checked entry: the fragment of
// that entry that holds the region (for a closing fragment, FIRST is greater
// than LAST: it runs across the origin). Lines end with CR LF, as in the
// fragment report they follow.
// Then one line "\tFeature\tTEXT" for each of `features` that overlaps the
// region, as FeatureText gives it. `digest` is the one the map was built with.
// Each region is explained as it is written. Throws, before writing, what
// BuildRegions throws for a bad entry.
void WriteRegionExplanation(std::ostream& out, const Sequence& sequence,
                            const ConditionsList& conditions, const RegionList& regions,
                            const DigestOptions& digest = {},
                            const std::vector<Feature>& features = {});

}  // namespace tessaly
