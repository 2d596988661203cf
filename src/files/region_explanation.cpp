// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/region_explanation.h"

#include <string>

#include "analysis/feature_overlap.h"
#include "files/text_output.h"
#include "texts/fragment_texts.h"

namespace tessaly {

void WriteRegionExplanation(std::ostream& out, const Sequence& sequence,
                            const ConditionsList& conditions, const RegionList& regions,
                            const DigestOptions& digest, const std::vector<Feature>& features) {
    ProvenanceWalk walk(sequence, conditions, digest);
    FeatureWalk featureWalk(features);
    std::string line;  // one buffer for every line: a map can explain millions of regions
    std::size_t number = 0;
    for (const Region& region : regions) {
        line.clear();
        AppendRegionRow(line, ++number, region);
        WriteLine(out, line);
        for (const ProvenanceWalk::Holder& holder : walk.Explain(region)) {
            if (!holder.fragment) {
                continue;
            }
            line.clear();
            AppendHolderRow(line, conditions.entries[holder.entryIndex].name, *holder.fragment);
            WriteLine(out, line);
        }
        for (const std::size_t feature : featureWalk.Overlapping(region)) {
            line.clear();
            AppendFeatureRow(line, features[feature]);
            WriteLine(out, line);
        }
    }
}

}  // namespace tessaly
