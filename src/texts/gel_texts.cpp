// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/gel_texts.h"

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
    if (source.kind == GelLane::Kind::Ladder) {
        for (std::size_t i = 0; i < shown.fragments.size(); ++i) {
            text += (i == 0 ? "" : "; ") + std::to_string(kLadderSizes[shown.fragments[i]]) + " bp";
        }
        return text;
    }
    if (source.kind == GelLane::Kind::Observed) {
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
    return text;
}

std::string GelBandRows(const std::vector<GelLane>& lanes) {
    // Appended piece by piece: the lanes of a genome hold millions of bands.
    std::string text;
    for (const GelLane& lane : lanes) {
        const std::string name = LaneName(lane);
        if (lane.kind == GelLane::Kind::Observed) {
            continue;  // what was seen, not what a digest gives
        }
        if (lane.kind == GelLane::Kind::Ladder) {
            for (const int32_t size : kLadderSizes) {
                text += name;
                text += "\t-\t-\t";  // a ladder's sizes have no ends
                AppendDecimal(text, size);
                text += "\t-\n";
            }
            continue;
        }
        for (const WholeFragment& fragment : lane.fragments) {
            text += name;
            for (const int64_t number :
                 {int64_t{fragment.first}, int64_t{fragment.last}, fragment.size}) {
                text += '\t';
                AppendDecimal(text, number);
            }
            text += '\t';
            text += lane.kind == GelLane::Kind::All ? "-" : (lane.Passes(fragment) ? "Yes" : "No");
            text += '\n';
        }
    }
    return text;
}

}  // namespace tessaly
