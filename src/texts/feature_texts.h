// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "domain/region.h"
#include "domain/sequence_record.h"

namespace tessaly {

// How a feature is named to the user: "araC, CDS 1163..2041", or without
// the name and its comma when it has none.
std::string FeatureText(const Feature& feature);

// The features that overlap a stretch, in file order, as one line joined by
// "; "; empty where none does.
std::string FeatureLine(const std::vector<Feature>& features, const Region& region);

}  // namespace tessaly
