// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/feature_texts.h"

#include <cstddef>

#include "analysis/feature_overlap.h"

namespace tessaly {

std::string FeatureText(const Feature& feature) {
    std::string text = feature.name.empty() ? std::string() : feature.name + ", ";
    return text + feature.key + " " + feature.location;
}

std::string FeatureLine(const std::vector<Feature>& features, const Region& region) {
    std::string line;
    for (const std::size_t index : FeaturesOverlapping(features, region)) {
        line += (line.empty() ? "" : "; ") + FeatureText(features[index]);
    }
    return line;
}

}  // namespace tessaly
