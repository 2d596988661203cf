// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/locating.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>

#include "analysis/change_locator.h"
#include "analysis/closest_change.h"
#include "analysis/located_windows.h"
#include "analysis/passing_fragments.h"
#include "analysis/region_builder.h"
#include "domain/error.h"
#include "domain/observed_bands.h"
#include "domain/text_case.h"
#include "texts/locate_texts.h"
#include "ui/map_building.h"

namespace tessaly::ui {
namespace {

// The name a band read in the window goes by in messages.
constexpr const char* kBandsRead = "the bands read";
constexpr std::size_t kNextDigests = 5;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The conditions with the lanes the last Locate read checked again: it
// unchecked those that showed no change, which still tell where the change
// is not.
ConditionsList WithLanesLocatedChecked(const MappingSession& session) {
    ConditionsList conditions = session.Conditions();
    for (const std::string& name : session.LanesLocated()) {
        for (EnzymeEntry& entry : conditions.entries) {
            if (FoldAsciiCase(entry.name) == FoldAsciiCase(name)) {
                entry.checked = true;
                break;
            }
        }
    }
    return conditions;
}

// The bands the Gel view shows: those of checked entries. An entry
// unchecked since its bands were read hides them, and they take no part.
std::vector<ObservedBand> BandsOfCheckedEntries(const MappingSession& session,
                                                const ConditionsList& conditions) {
    std::vector<std::string> checked;
    for (const EnzymeEntry& entry : conditions.entries) {
        if (entry.checked) {
            checked.push_back(FoldAsciiCase(entry.name));
        }
    }
    std::vector<ObservedBand> bands = session.ObservedBandsAsSaved();
    std::erase_if(bands, [&](const ObservedBand& band) {
        return std::find(checked.begin(), checked.end(), FoldAsciiCase(band.enzyme)) ==
               checked.end();
    });
    return bands;
}

}  // namespace

LocateOutcome LocateOnSession(const MappingSession& session, const LocateSettings& settings,
                              uint64_t memoryBudget) {
    const ConditionsList conditions = WithLanesLocatedChecked(session);
    const std::vector<ObservedLane> observed =
        MatchObservedBands(BandsOfCheckedEntries(session, conditions), conditions, kBandsRead);
    if (observed.empty()) {
        throw Error(
            "No band has been read: add the bands the gel showed in the Gel view, or open them");
    }
    std::vector<ReadLane> lanes;
    std::vector<std::size_t> entries;
    for (const ObservedLane& lane : observed) {
        const EnzymeEntry& entry = conditions.entries[lane.entryIndex];
        ReadSizeWindow(entry);  // refuses an empty site as the map does
        lanes.push_back({entry.site, {lane.sizes.begin(), lane.sizes.end()}});
        entries.push_back(lane.entryIndex);
    }
    const Sequence& sequence = session.LoadedSequence();
    const BandReading& reading = settings.reading;
    ChangeSearch search = SearchOf(settings);
    search.memoryBudget = memoryBudget;
    const LocatedChange located = LocateChange(sequence, lanes, session.Digest(), reading, search);
    if (located.candidates.empty()) {
        std::vector<std::string> names;
        names.reserve(entries.size());
        for (const std::size_t entry : entries) {
            names.push_back(conditions.entries[entry].name);
        }
        throw Error(NoSingleChangeMessage(
            FindWhyNothingFits(sequence, lanes, session.Digest(), reading, search), names,
            reading));
    }
    LocateOutcome outcome;
    outcome.derived = LocatedConditions(conditions, entries, located);
    std::string lines;
    for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
        lines += LaneFindingLines(conditions.entries[entries[lane]].name, located.lanes[lane]);
    }
    const RegionList map = BuildRegions(sequence, outcome.derived,
                                        {.memoryBudget = memoryBudget, .digest = session.Digest()});
    lines += BeyondLines(BeyondCandidates(map, located.candidates));
    outcome.candidates = located.candidates;
    outcome.narrowing = NarrowingOf(search, lanes, located);
    for (const std::size_t entry : entries) {
        outcome.lanesRead.push_back(conditions.entries[entry].name);
    }
    outcome.map = CandidateMapOf(session, located.candidates, outcome.derived, Lines(lines),
                                 "candidate: " + ChangeSummary(located));
    return outcome;
}

std::vector<NextDigest> NextDigestsOf(const MappingSession& session, const LocateSettings& settings,
                                      const std::vector<EnzymeEntry>& catalogue,
                                      const RegionList& candidates,
                                      const ChangeToNarrow& narrowing) {
    return RankNextDigests(session.LoadedSequence(), catalogue, candidates, session.Digest(),
                           settings.reading, kNextDigests, narrowing);
}

EnzymeEntry NextDigestEntry(const EnzymeEntry& catalogued, const NextDigest& next) {
    return {catalogued.name, catalogued.site, std::to_string(next.holders.low - 1),
            std::to_string(next.holders.high + 1), true};
}

}  // namespace tessaly::ui
