// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/map_building.h"

#include "files/ladder_file.h"
#include "files/path_names.h"

#include <string>
#include <utility>

#include "analysis/empty_map.h"
#include "analysis/plasmid_sites.h"
#include "analysis/region_builder.h"
#include "domain/error.h"
#include "texts/feature_texts.h"
#include "texts/fragment_texts.h"
#include "texts/map_state_texts.h"

namespace tessaly::ui {

namespace {

// True while the session still holds the sequence the map was built on.
class SameSequence {
  public:
    explicit SameSequence(const MappingSession& session)
        : session_(&session), builtOn_(session.LoadGeneration()) {}
    bool operator()() const { return session_->LoadGeneration() == builtOn_; }

  private:
    const MappingSession* session_;
    uint64_t builtOn_;
};

RegionExplainer ExplainerOf(const MappingSession& session, const BuiltMap& map) {
    // The table and the picture each hold the explainer; they share one copy
    // of the conditions.
    return [&session, same = SameSequence(session), digest = map.digest,
            conditions = map.conditions](const Region& region) {
        if (!same()) {
            return std::vector<std::string>{kSequenceChanged};
        }
        return ProvenanceLines(session.LoadedSequence(), *conditions, digest,
                               session.LoadedFacts().features, region);
    };
}

FeatureNamer FeatureNamerOf(const MappingSession& session) {
    return [&session, same = SameSequence(session)](const Region& region) {
        return same() ? FeatureLine(session.LoadedFacts().features, region) : std::string();
    };
}

GelMaker GelMakerOf(const MappingSession& session, const BuiltMap& map) {
    return
        [&session, same = SameSequence(session), digest = map.digest, conditions = map.conditions] {
            if (!same()) {
                throw Error(std::string(kSequenceChanged) + " Build the map again to see its gel.");
            }
            // The default ladder; the window puts the chosen one in its place.
            return BuildGelLanes(session.LoadedSequence(), *conditions, digest,
                                 FindLadder(ShippedLadders(), kDefaultLadderName));
        };
}

PlasmidMaker PlasmidMakerOf(const MappingSession& session, const BuiltMap& map) {
    return
        [&session, same = SameSequence(session), digest = map.digest, conditions = map.conditions] {
            if (!same()) {
                throw Error(std::string(kSequenceChanged) +
                            " Build the map again to see its plasmid map.");
            }
            const Sequence& sequence = session.LoadedSequence();
            return PlasmidMap{
                .name = MoleculeName(session.LoadedFacts().recordName, session.SequenceFileText()),
                .length = SequenceLength(sequence),
                .linear = digest.linear,
                .sites = CheckedEntrySites(sequence, *conditions, digest),
                .features = session.LoadedFacts().features,
                .regions = {}};
        };
}

}  // namespace

namespace {

// What the build finds off the event thread.
struct FoundMap {
    RegionList regions;
    std::optional<EmptyMapCause> emptyCause;
};

FoundMap FindMap(const Sequence& sequence, const ConditionsList& conditions,
                 const MapOptions& options) {
    FoundMap found;
    found.regions = BuildRegions(sequence, conditions, options);
    if (found.regions.empty()) {
        found.emptyCause = WhyTheMapIsEmpty(sequence, conditions, options.digest);
    }
    return found;
}

}  // namespace

std::optional<BuiltMap> BuildMapOf(const MappingSession& session, bool distinct,
                                   uint64_t memoryBudget, BackgroundWork& work) {
    BuiltMap map;
    map.digest = session.Digest();
    map.conditions = std::make_shared<const ConditionsList>(session.Conditions());
    const MapOptions options{
        .distinct = distinct, .memoryBudget = memoryBudget, .digest = map.digest};
    const SameSequence same(session);
    FoundMap found =
        work.Run([&] { return FindMap(session.LoadedSequence(), *map.conditions, options); });
    if (!same()) {
        return std::nullopt;
    }
    map.regions = std::move(found.regions);
    map.length = SequenceLength(session.LoadedSequence());
    map.sequenceName = session.SequenceFileText();
    map.explain = ExplainerOf(session, map);
    map.features = FeatureNamerOf(session);
    map.makeGel = GelMakerOf(session, map);
    map.makePlasmid = PlasmidMakerOf(session, map);
    if (found.emptyCause) {
        map.emptyReason = EmptyMapLine(map.conditions->entries[found.emptyCause->entryIndex],
                                       found.emptyCause->kind);
    }
    return map;
}

BuiltMap CandidateMapOf(const MappingSession& session, RegionList candidates,
                        const ConditionsList& derived, std::vector<std::string> lines,
                        std::string note) {
    BuiltMap map;
    map.digest = session.Digest();
    map.regions = std::move(candidates);
    map.length = SequenceLength(session.LoadedSequence());
    map.conditions = std::make_shared<const ConditionsList>(derived);
    map.sequenceName = session.SequenceFileText();
    map.explain = [same = SameSequence(session), lines = std::move(lines)](const Region&) {
        return same() ? lines : std::vector<std::string>{kSequenceChanged};
    };
    map.features = FeatureNamerOf(session);
    map.makeGel = GelMakerOf(session, map);
    map.makePlasmid = PlasmidMakerOf(session, map);
    map.note = std::move(note);
    return map;
}

}  // namespace tessaly::ui
