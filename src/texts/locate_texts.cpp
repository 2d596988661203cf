// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/locate_texts.h"

#include <algorithm>
#include <cstddef>

#include "domain/text_case.h"

namespace tessaly {
namespace {

std::string Joined(const std::vector<int64_t>& sizes, const char* between) {
    std::string text;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        if (i > 0) {
            text += between;
        }
        text += std::to_string(sizes[i]);
    }
    return text;
}

std::string LengthText(const LaneExplanation& explanation) {
    std::string text = std::to_string(explanation.sizeLow);
    if (explanation.sizeHigh >= kAnyLonger) {
        text += " bp or more";
        return text;
    }
    if (explanation.sizeHigh != explanation.sizeLow) {
        text += "..";
        text += std::to_string(explanation.sizeHigh);
    }
    return text + " bp";
}

// Where an insert's junction fragments went: "junction fragments in the
// bands of 900 and 2100", "one junction fragment in the band of 900, the
// other too short to show".
std::string JunctionText(const std::vector<std::optional<int64_t>>& bands) {
    if (bands.size() == 1) {
        return bands.front() ? "one fragment across its joins in the band of " +
                                   std::to_string(*bands.front())
                             : "one fragment across its joins, too short to show";
    }
    if (bands.front() && bands.back()) {
        return "junction fragments in the bands of " + std::to_string(*bands.front()) + " and " +
               std::to_string(*bands.back());
    }
    if (bands.front() || bands.back()) {
        const int64_t shown = bands.front() ? *bands.front() : *bands.back();
        return "one junction fragment in the band of " + std::to_string(shown) +
               ", the other too short to show";
    }
    return "junction fragments too short to show";
}

}  // namespace

std::string ExplanationText(const LaneExplanation& explanation) {
    std::string text;
    if (explanation.kind == ChangeKind::BaseChange) {
        text = "base change turns ";
        text +=
            explanation.changed.empty() ? "the uncut circle" : Joined(explanation.changed, " + ");
        text += " into ";
        text += explanation.formed.empty() ? "no cut" : Joined(explanation.formed, " + ");
        return text;
    }
    text = explanation.kind == ChangeKind::Insertion ? "insertion of " : "deletion of ";
    text += LengthText(explanation);
    if (!explanation.junctionBands.empty()) {
        text += " that holds sites";
    }
    if (explanation.orientation) {
        text +=
            *explanation.orientation == InsertOrientation::AsWritten ? " as written" : " reversed";
    }
    text += " turns ";
    text += explanation.changed.empty() ? "the uncut circle" : Joined(explanation.changed, " + ");
    if (explanation.orientation) {
        text += " into ";
        text += Joined(explanation.formed, " + ");
    } else if (!explanation.junctionBands.empty()) {
        text += " into ";
        text += JunctionText(explanation.junctionBands);
        if (explanation.insertTakesBands) {
            text += ", fragments from within it taking the bands left";
        }
    } else if (!explanation.formed.empty()) {
        // The mutant's letters cut where the change joined them.
        text += " into ";
        text += Joined(explanation.formed, " + ");
        text += ", the join making a site";
    } else if (explanation.band) {
        text += " into the band of ";
        text += std::to_string(*explanation.band);
    } else {
        text += " into a fragment too short to show";
    }
    return text;
}

std::string LaneFindingLines(const std::string& name, const LaneFinding& finding) {
    std::string lines = name + ": predicted " + Joined(finding.predicted, ", ") + "; seen " +
                        Joined(finding.bands, ", ") + "\n";
    if (finding.unchangedExplains) {
        lines += name + ": no change seen\n";
    }
    for (const LaneExplanation& explanation : finding.explanations) {
        lines += name;
        lines += ": ";
        lines += ExplanationText(explanation);
        lines += '\n';
    }
    return lines;
}

std::string BeyondLines(const RegionList& beyond) {
    std::string lines;
    for (const Region& stretch : beyond) {
        lines += "The windows also let through ";
        lines += std::to_string(stretch.First);
        lines += "..";
        lines += std::to_string(stretch.Last);
        lines += '\n';
    }
    return lines;
}

std::string NoSingleChangeMessage(const std::vector<std::string>& disagreeing) {
    std::string message = "No single change explains these bands";
    if (!disagreeing.empty()) {
        message += " (lanes that disagree: ";
        for (std::size_t i = 0; i < disagreeing.size(); ++i) {
            message += i > 0 ? ", " : "";
            message += disagreeing[i];
        }
        message += ")";
    }
    return message;
}

std::string NextDigestLine(const EnzymeEntry& entry, int64_t left) {
    std::string line = entry.name;
    line += '\t';
    line += entry.site;
    line += '\t';
    line += std::to_string(left);
    line += "\r\n";
    return line;
}

std::string OrientationText(const Orientations& fits) {
    if (fits.asWritten && fits.reversed) {
        return "as written or reversed";
    }
    return fits.asWritten ? "as written" : "reversed";
}

std::string OrientationLines(const LocatedChange& located) {
    std::string lines = std::string(kOrientationHeading) + "\r\n";
    for (std::size_t i = 0; i < located.orientations.size(); ++i) {
        lines += std::to_string(i + 1);
        lines += '\t';
        lines += OrientationText(located.orientations[i]);
        lines += "\r\n";
    }
    return lines;
}

std::string ObservedSizesText(const std::vector<ObservedBand>& bands, const std::string& entry) {
    const std::string name = FoldAsciiCase(entry);
    std::string text;
    for (const ObservedBand& band : bands) {
        if (FoldAsciiCase(band.enzyme) == name) {
            text += text.empty() ? "" : " ";
            text += band.size;
        }
    }
    return text;
}

std::string NextDigestChoice(const EnzymeEntry& entry, int64_t left) {
    return entry.name + " " + entry.site + ": " + std::to_string(left) + " bp left at worst";
}

std::string ChangeSummary(const LocatedChange& located) {
    struct Lengths {
        bool seen = false;
        int64_t low = 0;
        int64_t high = 0;
    };
    Lengths kinds[3];
    for (const LaneFinding& lane : located.lanes) {
        for (const LaneExplanation& explanation : lane.explanations) {
            Lengths& kind = kinds[static_cast<int>(explanation.kind)];
            kind.low = kind.seen ? std::min(kind.low, explanation.sizeLow) : explanation.sizeLow;
            kind.high =
                kind.seen ? std::max(kind.high, explanation.sizeHigh) : explanation.sizeHigh;
            kind.seen = true;
        }
    }
    std::string text;
    const char* const names[] = {"insertion of ", "deletion of "};
    for (int kind = 0; kind < 2; ++kind) {
        if (!kinds[kind].seen) {
            continue;
        }
        text += text.empty() ? "" : " or ";
        text += names[kind];
        text += std::to_string(kinds[kind].low);
        if (kinds[kind].high >= kAnyLonger) {
            text += " bp or more";
        } else if (kinds[kind].high != kinds[kind].low) {
            text += ".." + std::to_string(kinds[kind].high) + " bp";
        } else {
            text += " bp";
        }
        if (kind == 0 && !located.orientations.empty()) {
            Orientations any;
            for (const Orientations& fits : located.orientations) {
                any.asWritten = any.asWritten || fits.asWritten;
                any.reversed = any.reversed || fits.reversed;
            }
            text += ", " + OrientationText(any);
        }
    }
    if (kinds[2].seen) {
        text += text.empty() ? "base change" : " or base change";
    }
    return text;
}

}  // namespace tessaly
