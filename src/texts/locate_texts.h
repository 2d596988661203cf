// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/band_matching.h"
#include "analysis/change_model.h"
#include "analysis/closest_change.h"
#include "analysis/next_digest.h"
#include "domain/enzyme_entry.h"
#include "domain/observed_bands.h"
#include "domain/region.h"

namespace tessaly {

// One way a change explains a lane, without line end: "insertion of
// 15..26 bp turns 70 into the band of 90", "deletion of 5 bp turns 70 + 30
// into a fragment too short to show", "deletion of 700 bp turns 1911 into
// 600 + 611, the join making a site", "base change turns 1911 into 1200 +
// 711".
std::string ExplanationText(const LaneExplanation& explanation);

// What a lane shows, LF-ended lines: "DraI: predicted 1148, 1864, 1911;
// seen 1900, 2450", then "DraI: no change seen" when the loaded molecule's
// digest already explains it, and "DraI: " and each explanation.
std::string LaneFindingLines(const std::string& name, const LaneFinding& finding);

// Where the windows let through more than the explanations need, one
// LF-ended line per stretch: "The windows also let through 120..340".
std::string BeyondLines(const RegionList& beyond);

// The message of bands that no single change explains, naming the lanes
// that disagree: "No single change explains these bands (lanes that
// disagree: EcoRI, BamHI)".
std::string NoSingleChangeMessage(const std::vector<std::string>& disagreeing);

// The closest change and what each lane it leaves out would need, `names`
// naming every read lane: "The closest: an insertion of 1142..1486 bp after
// 3079..4105 explains DraI and AvaI; SspI's band 1250 would need to be 2500
// ± 7 %". A band may also "need to be taken away", a lane "need a band
// of 600 ± 7 %", or "no one band of SspI moved, taken away or added was
// found to fit".
std::string ClosestChangeText(const ClosestChange& closest, const std::vector<std::string>& names,
                              const BandReading& reading);

// The whole refusal: the message naming the lanes that disagree, then, on a
// line of its own, the closest change when some change explains a lane.
std::string NoSingleChangeMessage(const NoFitFindings& findings,
                                  const std::vector<std::string>& names,
                                  const BandReading& reading);

// The heading of the ranked next digests, and one line per entry, ended as
// the report's lines are (CR LF): "NotI\tGCGGCCGC\t410" (name, site,
// candidate length left at worst).
inline constexpr const char* kNextDigestHeading = "Next digest";
std::string NextDigestLine(const EnzymeEntry& entry, int64_t left);

// Which ways round a known insert fits in a candidate stretch: "as
// written", "reversed" or "as written or reversed".
std::string OrientationText(const Orientations& fits);

// After the report, with a known insert: the heading, then per candidate
// stretch its number and its orientations, CR LF lines:
// "1\tas written".
inline constexpr const char* kOrientationHeading = "Insert orientation";
std::string OrientationLines(const LocatedChange& located);

// The sizes of an entry's bands (letter case ignored), as one would type
// them: "1900 2500".
std::string ObservedSizesText(const std::vector<ObservedBand>& bands, const std::string& entry);

// A next digest as a list offers it: "NotI GCGGCCGC: 410 bp left at worst".
std::string NextDigestChoice(const EnzymeEntry& entry, int64_t left);

// What a located change was, in short, for the pointer line: "insertion of
// 1189..1427 bp" (each kind found, its lengths united), joined by " or ";
// a known insert's orientations follow its length ("insertion of 1221 bp,
// reversed").
std::string ChangeSummary(const LocatedChange& located);

}  // namespace tessaly
