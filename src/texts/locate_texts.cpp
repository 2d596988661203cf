// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/locate_texts.h"

#include <algorithm>
#include <cstddef>

#include "domain/percentage_text.h"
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

// Each kind of change found, its lengths united: "insertion of 1189..1427
// bp", a known insert's orientations after its length ("insertion of 1221
// bp, reversed"), "deletion of 5 bp", "base change".
std::vector<std::string> KindTexts(const LocatedChange& located) {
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
    std::vector<std::string> texts;
    const char* const names[] = {"insertion of ", "deletion of "};
    for (int kind = 0; kind < 2; ++kind) {
        if (!kinds[kind].seen) {
            continue;
        }
        std::string text = names[kind];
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
        texts.push_back(text);
    }
    if (kinds[2].seen) {
        texts.push_back("base change");
    }
    return texts;
}

// Names or stretches as a sentence lists them: "DraI", "DraI and AvaI",
// "DraI, AvaI and SspI" (with "or" for places).
std::string ListText(const std::vector<std::string>& items, const char* last) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            text += i + 1 == items.size() ? last : ", ";
        }
        text += items[i];
    }
    return text;
}

// The candidate stretches, the first few of many: "3079..4105", "1..19 or
// 50..100", "1..19, 50..100, 200 or 4 other stretches".
std::string PlacesText(const RegionList& candidates) {
    constexpr std::size_t kNamed = 3;
    std::vector<std::string> stretches;
    for (std::size_t i = 0; i < candidates.size() && i < kNamed; ++i) {
        const Region& stretch = candidates[i];
        stretches.push_back(stretch.First == stretch.Last ? std::to_string(stretch.First)
                                                          : std::to_string(stretch.First) + ".." +
                                                                std::to_string(stretch.Last));
    }
    if (candidates.size() > kNamed) {
        const std::size_t others = candidates.size() - kNamed;
        stretches.push_back(std::to_string(others) +
                            (others == 1 ? " other stretch" : " other stretches"));
    }
    return ListText(stretches, " or ");
}

// The closest change as Locate's report names its kinds, with where it may
// lie: "an insertion of 1142..1486 bp after 3079..4105", "a deletion of 5 bp
// from 60..70", "a base change at 412", "an insertion of 15..26 bp or a base
// change, at 1..19 or 50..100". Lanes that show no change give none: "a
// change that leaves every fragment as predicted, at ...".
std::string ClosestKindText(const LocatedChange& located) {
    const std::vector<std::string> kinds = KindTexts(located);
    const std::string places = PlacesText(located.candidates);
    if (kinds.empty()) {
        return "a change that leaves every fragment as predicted, at " + places;
    }
    std::vector<std::string> named;
    named.reserve(kinds.size());
    for (const std::string& kind : kinds) {
        named.push_back((kind.starts_with("insertion") ? "an " : "a ") + kind);
    }
    if (kinds.size() > 1) {
        return ListText(named, " or ") + ", at " + places;
    }
    if (kinds.front().starts_with("insertion")) {
        return named.front() + " after " + places;
    }
    return named.front() + (kinds.front().starts_with("deletion") ? " from " : " at ") + places;
}

// A size the change predicts, with the reading's tolerance: "1358 ± 7 %",
// "2500..2844 ± 7 %" (the sign written as its UTF-8 bytes, whatever the
// source's encoding).
std::string PredictedText(const SizeSpan& sizes, const BandReading& reading) {
    std::string text = std::to_string(sizes.low);
    if (sizes.high != sizes.low) {
        text += ".." + std::to_string(sizes.high);
    }
    return text + " \xC2\xB1 " + PercentText(reading.toleranceMillipercent) + " %";
}

// What one lane left out would need: "SspI's band 1250 would need to be
// 1358 ± 7 %", "SspI's band 600 would need to be taken away", "SspI would
// need a band of 1358 ± 7 %", or that no such band was found.
std::string FixText(const BandFix& fix, const std::string& name, const BandReading& reading) {
    const std::string band = name + "'s band " + std::to_string(fix.band);
    switch (fix.kind) {
        case BandFixKind::Move:
            return band + " would need to be " + PredictedText(fix.predicted, reading);
        case BandFixKind::TakeAway:
            return band + " would need to be taken away";
        case BandFixKind::Add:
            return name + " would need a band of " + PredictedText(fix.predicted, reading);
        case BandFixKind::NoneFound:
            break;
    }
    return "no one band of " + name + " moved, taken away or added was found to fit";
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
    std::string text;
    for (const std::string& kind : KindTexts(located)) {
        text += text.empty() ? "" : " or ";
        text += kind;
    }
    return text;
}

std::string ClosestChangeText(const ClosestChange& closest, const std::vector<std::string>& names,
                              const BandReading& reading) {
    std::vector<std::string> explained;
    for (const std::size_t lane : closest.explained) {
        explained.push_back(names[lane]);
    }
    std::string text = "The closest: " + ClosestKindText(closest.located) + " explains " +
                       ListText(explained, " and ");
    for (const BandFix& fix : closest.fixes) {
        text += "; ";
        text += FixText(fix, names[fix.lane], reading);
    }
    return text;
}

std::string NoSingleChangeMessage(const NoFitFindings& findings,
                                  const std::vector<std::string>& names,
                                  const BandReading& reading) {
    std::vector<std::string> disagreeing;
    for (const std::size_t lane : findings.disagreeing) {
        disagreeing.push_back(names[lane]);
    }
    std::string message = NoSingleChangeMessage(disagreeing);
    if (findings.closest) {
        message += '\n';
        message += ClosestChangeText(*findings.closest, names, reading);
    }
    return message;
}

}  // namespace tessaly
