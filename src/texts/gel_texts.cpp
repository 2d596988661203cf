// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/gel_texts.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <map>

#include "texts/decimal_text.h"
#include "texts/fragment_texts.h"

namespace tessaly {

std::string LaneName(const GelLane& lane) {
    switch (lane.kind) {
        case GelLane::Kind::Ladder:
            return "Ladder";
        case GelLane::Kind::All:
            return "All";
        case GelLane::Kind::Observed:
            return lane.name + " seen";
        case GelLane::Kind::Entry:
            break;
    }
    return lane.name;
}

std::string LaneLabel(const GelLane& lane) {
    return lane.kind == GelLane::Kind::Observed ? "seen" : LaneName(lane);
}

std::string GelBandText(const std::vector<GelLane>& lanes, const GelLayout& layout,
                        std::size_t lane, std::size_t band) {
    const GelLane& source = lanes[lane];
    const GelBand& shown = layout.lanes[lane].bands[band];
    std::string text = LaneName(source) + ": ";
    if (source.kind == GelLane::Kind::Ladder || source.kind == GelLane::Kind::Observed) {
        for (std::size_t i = 0; i < shown.fragments.size(); ++i) {
            text += (i == 0 ? "" : "; ") +
                    std::to_string(source.fragments[shown.fragments[i]].size) + " bp";
        }
        return text;
    }
    std::map<int64_t, std::vector<std::size_t>, std::greater<>> bySize;
    for (const std::size_t i : shown.fragments) {
        bySize[source.fragments[i].size].push_back(i);
    }
    bool firstSize = true;
    for (const auto& [size, fragments] : bySize) {
        text += (firstSize ? "" : "; ") + std::to_string(size) + " bp, " +
                (fragments.size() == 1 ? "fragment " : "fragments ");
        for (std::size_t k = 0; k < fragments.size(); ++k) {
            text += (k == 0 ? "" : ", ") + FragmentSpan(source.fragments[fragments[k]]);
        }
        firstSize = false;
    }
    if (bySize.size() > 1) {
        text += " (one band)";
    }
    return text;
}

namespace {

void AppendBandRow(std::string& text, const std::string& name, const WholeFragment* ends,
                   int64_t size, const char* passes, const GelBand& band, std::size_t number) {
    text += name;
    if (ends != nullptr) {
        for (const int64_t at : {int64_t{ends->first}, int64_t{ends->last}}) {
            text += '\t';
            AppendDecimal(text, at);
        }
    } else {
        text += "\t-\t-";  // a ladder's sizes have no ends
    }
    text += '\t';
    AppendDecimal(text, size);
    text += '\t';
    text += passes;
    text += '\t';
    text += ShareText(band.distance);
    text += '\t';
    AppendDecimal(text, static_cast<int64_t>(number));
    text += '\n';
}

}  // namespace

std::string ShareText(double share) {
    const auto tenThousandths = static_cast<int64_t>(std::llround(share * 10'000));
    std::string digits = std::to_string(tenThousandths % 10'000);
    return std::to_string(tenThousandths / 10'000) + "." + std::string(4 - digits.size(), '0') +
           digits;
}

std::string GelBandRows(const std::vector<GelLane>& lanes, const GelLayout& layout) {
    // Appended piece by piece: the lanes of a genome hold millions of bands.
    std::string text;
    for (std::size_t l = 0; l < lanes.size() && l < layout.lanes.size(); ++l) {
        const GelLane& lane = lanes[l];
        if (lane.kind == GelLane::Kind::Observed) {
            continue;  // what was seen, not what a digest gives
        }
        const std::string name = LaneName(lane);
        // Each fragment's band, so the rows keep the lane's fragment order.
        std::vector<std::size_t> bandOf(lane.fragments.size(), 0);
        const std::vector<GelBand>& bands = layout.lanes[l].bands;
        for (std::size_t b = 0; b < bands.size(); ++b) {
            for (const std::size_t f : bands[b].fragments) {
                bandOf[f] = b;
            }
        }
        for (std::size_t f = 0; f < lane.fragments.size(); ++f) {
            const WholeFragment& fragment = lane.fragments[f];
            const bool ladder = lane.kind == GelLane::Kind::Ladder;
            const char* passes =
                lane.kind == GelLane::Kind::Entry ? (lane.Passes(fragment) ? "Yes" : "No") : "-";
            AppendBandRow(text, name, ladder ? nullptr : &fragment, fragment.size, passes,
                          bands[bandOf[f]], bandOf[f] + 1);
        }
    }
    return text;
}

}  // namespace tessaly
