// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/region_explanation.h"

#include <array>
#include <string>

#include "analysis/feature_overlap.h"
#include "files/text_output.h"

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
        line += "Region ";
        AppendDecimal(line, ++number);
        line += '\t';
        AppendDecimal(line, region.First);
        line += '\t';
        AppendDecimal(line, region.Last);
        WriteLine(out, line);
        for (const ProvenanceWalk::Holder& holder : walk.Explain(region)) {
            if (!holder.fragment) {
                continue;
            }
            const WholeFragment& fragment = *holder.fragment;
            line.clear();
            line += '\t';
            line += conditions.entries[holder.entryIndex].name;
            line += '\t';
            AppendDecimal(line, fragment.first);
            line += '\t';
            AppendDecimal(line, fragment.last);
            line += '\t';
            AppendDecimal(line, fragment.size);
            WriteLine(out, line);
        }
        for (const std::size_t feature : featureWalk.Overlapping(region)) {
            line.clear();
            line += "\tFeature\t";
            line += FeatureText(features[feature]);
            WriteLine(out, line);
        }
    }
}

}  // namespace tessaly
