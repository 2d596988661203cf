// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/fragment_texts.h"

#include "analysis/feature_overlap.h"
#include "texts/decimal_text.h"
#include "texts/feature_texts.h"

namespace tessaly {

std::string FragmentSpan(const WholeFragment& fragment) {
    return std::to_string(fragment.first) + ".." + std::to_string(fragment.last);
}

std::string HoldingFragmentLine(const std::string& entryName,
                                const std::optional<WholeFragment>& fragment,
                                const DigestOptions& digest) {
    std::string line = entryName + ": ";
    if (!fragment) {
        return line + "no fragment holds this region";
    }
    line += "fragment " + FragmentSpan(*fragment);
    // Only the closing fragment ends at or before where it starts; a linear
    // molecule has none.
    if (!digest.linear && fragment->first >= fragment->last) {
        line += " across the origin";
    }
    return line + ", size " + std::to_string(fragment->size);
}

std::vector<std::string> ProvenanceLines(const Sequence& sequence, const ConditionsList& conditions,
                                         const DigestOptions& digest,
                                         const std::vector<Feature>& features,
                                         const Region& region) {
    std::vector<std::string> lines;
    for (const EntryProvenance& entry : ExplainRegions(sequence, conditions, {region}, digest)) {
        lines.push_back(HoldingFragmentLine(conditions.entries[entry.entryIndex].name,
                                            entry.holding.front(), digest));
    }
    for (const std::size_t index : FeaturesOverlapping(features, region)) {
        lines.push_back("Feature: " + FeatureText(features[index]));
    }
    return lines;
}

void AppendRegionRow(std::string& line, std::size_t number, const Region& region) {
    line += "Region ";
    AppendDecimal(line, number);
    line += '\t';
    AppendDecimal(line, region.First);
    line += '\t';
    AppendDecimal(line, region.Last);
}

void AppendHolderRow(std::string& line, const std::string& entryName,
                     const WholeFragment& fragment) {
    line += '\t';
    line += entryName;
    line += '\t';
    AppendDecimal(line, fragment.first);
    line += '\t';
    AppendDecimal(line, fragment.last);
    line += '\t';
    AppendDecimal(line, fragment.size);
}

void AppendFeatureRow(std::string& line, const Feature& feature) {
    line += "\tFeature\t";
    line += FeatureText(feature);
}

}  // namespace tessaly
