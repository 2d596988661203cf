// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/feature_overlap.h"

#include <algorithm>

namespace tessaly {

namespace {

bool Overlaps(const Region& a, const Region& b) {
    return a.First <= b.Last && b.First <= a.Last;
}

}  // namespace

std::vector<std::size_t> FeaturesOverlapping(const std::vector<Feature>& features,
                                             const Region& region) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < features.size(); ++i) {
        const RegionList& spans = features[i].spans;
        if (std::any_of(spans.begin(), spans.end(),
                        [&](const Region& span) { return Overlaps(span, region); })) {
            found.push_back(i);
        }
    }
    return found;
}

FeatureWalk::FeatureWalk(const std::vector<Feature>& features) {
    for (std::size_t i = 0; i < features.size(); ++i) {
        for (const Region& span : features[i].spans) {
            spans_.push_back({span, i});
        }
    }
    std::stable_sort(spans_.begin(), spans_.end(), [](const Span& a, const Span& b) {
        return a.stretch.First < b.stretch.First;
    });
}

const std::vector<std::size_t>& FeatureWalk::Overlapping(const Region& region) {
    // Regions only move on, so a span that ends before one never overlaps
    // a later one.
    std::erase_if(open_, [&](const Span& span) { return span.stretch.Last < region.First; });
    while (next_ < spans_.size() && spans_[next_].stretch.First <= region.Last) {
        if (spans_[next_].stretch.Last >= region.First) {
            open_.push_back(spans_[next_]);
        }
        ++next_;
    }
    found_.clear();
    for (const Span& span : open_) {
        if (Overlaps(span.stretch, region)) {
            found_.push_back(span.feature);
        }
    }
    std::sort(found_.begin(), found_.end());
    found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
    return found_;
}

}  // namespace tessaly
