// SPDX-License-Identifier: GPL-3.0-or-later
// tessaly-cli locate: the gel read back into where the change lies, the
// windows that map it and the digest that narrows it next.

#include <cstdio>
#include <string>
#include <vector>

#include "analysis/change_locator.h"
#include "analysis/closest_change.h"
#include "analysis/located_windows.h"
#include "analysis/next_digest.h"
#include "analysis/passing_fragments.h"
#include "analysis/region_builder.h"
#include "cli/command_arguments.h"
#include "cli/commands.h"
#include "cli/option_values.h"
#include "cli/output.h"
#include "cli/sequence_options.h"
#include "cli/usage_error.h"
#include "domain/error.h"
#include "domain/observed_bands.h"
#include "files/conditions_file.h"
#include "files/enzyme_list_file.h"
#include "files/fragment_report.h"
#include "files/memory_budget.h"
#include "files/observed_bands_file.h"
#include "files/path_names.h"
#include "texts/locate_texts.h"

namespace tessaly {
namespace {

// Runs the locate command: options become a band reading and a change search, the observed bands
// are matched to entries of the conditions file, and the changes that fit the lanes are looked
// for. Lanes and their entry indexes travel side by side, so a lane's number leads back to its
// name and conditions. Nothing is written until the search has found a candidate; then come the
// explanation on standard error, the conditions file and last the report on standard output.
BandReading ReadingOf(const CommandArguments& parsed) {
    BandReading reading;
    if (const auto tolerance = parsed.Option("--tolerance")) {
        // The value is in thousandths of a percent, so 2.5 is held as 2500. value() throws on text
        // that is no percentage, so the option has to be checked before it gets here.
        reading.toleranceMillipercent = ParsePercentage(*tolerance).value();
    }
    if (const auto smallest = parsed.Number("--smallest")) {
        reading.smallest = *smallest;
    }
    return reading;
}

// Gives the kind of change to look for, or a default-built search when no option names one.
// Options that clash are refused first, so no insert is loaded for a command line that cannot be
// run.
ChangeSearch SearchOf(const CommandArguments& parsed) {
    const auto insertion = parsed.Number("--insertion");
    const auto deletion = parsed.Number("--deletion");
    const auto insert = parsed.Option("--insert");
    if (insertion && deletion) {
        throw UsageError("--insertion and --deletion exclude each other" + HelpHint("locate"));
    }
    // At most one of the two lengths is set by now, so the message can name the one that clashes
    // with --insert.
    if (insert && (insertion || deletion)) {
        // The insert's letters give the change and its length.
        throw UsageError(std::string("--insert and ") + (insertion ? "--insertion" : "--deletion") +
                         " exclude each other" + HelpHint("locate"));
    }
    if (parsed.Option("--insert-record") && !insert) {
        throw UsageError("--insert-record needs --insert" + HelpHint("locate"));
    }
    if (insert) {
        return ChangeSearch::InsertOf(LoadCommandInsert(parsed, *insert));
    }
    if (insertion) {
        return ChangeSearch::InsertionOf(*insertion);
    }
    if (deletion) {
        return ChangeSearch::DeletionOf(*deletion);
    }
    return {};
}

// The two vectors run in parallel and must grow together: if the first lane matched entry 3 of the
// conditions, entries[0] is 3 and lanes[0] holds that entry's site.
struct ReadLanes {
    std::vector<ReadLane> lanes;
    std::vector<std::size_t> entries;  // each lane's entry in the conditions list
};

ReadLanes ReadObserved(const std::string& path, const ConditionsList& conditions) {
    ReadLanes read;
    for (const ObservedLane& lane :
         MatchObservedBands(ReadObservedBandsFile(path), conditions, path)) {
        const EnzymeEntry& entry = conditions.entries[lane.entryIndex];
        // The result is not used; the call is made for its check alone, before the lane is added.
        ReadSizeWindow(entry);  // refuses an empty site as the map does
        read.lanes.push_back({entry.site, {lane.sizes.begin(), lane.sizes.end()}});
        read.entries.push_back(lane.entryIndex);
    }
    return read;
}

// The names come in lane order, not in the order of the conditions file.
std::vector<std::string> NamesOf(const ReadLanes& read, const ConditionsList& conditions) {
    std::vector<std::string> names;
    names.reserve(read.entries.size());
    for (const std::size_t entry : read.entries) {
        names.push_back(conditions.entries[entry].name);
    }
    return names;
}

}  // namespace

void RunLocateCommand(const CommandArguments& parsed) {
    const BandReading reading = ReadingOf(parsed);
    ChangeSearch search = SearchOf(parsed);
    // The budget is set before the search is handed on, as the same object serves both
    // LocateChange and FindWhyNothingFits.
    search.memoryBudget = MapMemoryBudget();
    const std::string& sequencePath = parsed.positional[0];
    const CommandSequence loaded = LoadCommandSequence(parsed, sequencePath);
    ConditionsList conditions;
    ReadConditionsFile(parsed.positional[1], conditions);
    const ReadLanes read = ReadObserved(parsed.positional[2], conditions);
    // Stays empty without --next. Reading it here lets a failure to read the list end the command
    // before the search starts.
    ConditionsList catalogue;
    if (const auto path = parsed.Option("--next")) {
        ReadEnzymeList(*path, catalogue);
    }

    const LocatedChange located =
        LocateChange(loaded.bases, read.lanes, loaded.digest, reading, search);
    // Finding no candidate is a failure. The reason is worked out from the same inputs in a
    // separate call, and the throw comes before any output is added, so a file named with --output
    // is left alone.
    if (located.candidates.empty()) {
        throw Error(NoSingleChangeMessage(
            FindWhyNothingFits(loaded.bases, read.lanes, loaded.digest, reading, search),
            NamesOf(read, conditions), reading));
    }
    const ConditionsList derived = LocatedConditions(conditions, read.entries, located);
    std::vector<NextDigest> next;
    if (parsed.Option("--next")) {
        // Five digests are listed unless --count says otherwise.
        const auto count = parsed.Number("--count").value_or(5);
        next = RankNextDigests(loaded.bases, catalogue.entries, located.candidates, loaded.digest,
                               reading, static_cast<std::size_t>(count),
                               NarrowingOf(search, read.lanes, located));
    }

    if (parsed.Flag("--explain")) {
        std::string lines;
        for (std::size_t lane = 0; lane < read.lanes.size(); ++lane) {
            // located.lanes is read with the index of read.lanes, so both must keep one order; the
            // name takes the further step through entries.
            lines +=
                LaneFindingLines(conditions.entries[read.entries[lane]].name, located.lanes[lane]);
        }
        // This map is built for the explanation alone, from the derived conditions and with the
        // same digest settings as the search.
        const RegionList map = BuildRegions(
            loaded.bases, derived, {.memoryBudget = MapMemoryBudget(), .digest = loaded.digest});
        lines += BeyondLines(BeyondCandidates(map, located.candidates));
        std::fputs(lines.c_str(), stderr);
    }
    CommandOutputs outputs;
    if (const auto path = parsed.Option("--output")) {
        outputs.Add(path, [&](std::ostream& out) { WriteConditions(out, derived); });
    }
    // The writer holds local variables by reference and runs only inside Commit(), so these must
    // stay alive and unchanged until then.
    outputs.Add(std::nullopt, [&](std::ostream& out) {
        WriteMapReport(out, located.candidates, FileNameOf(sequencePath), derived);
        if (parsed.Option("--next")) {
            out << kNextDigestHeading << "\r\n";
            for (const NextDigest& digest : next) {
                // entryIndex counts within the --next list, not within the conditions file.
                out << NextDigestLine(catalogue.entries[digest.entryIndex], digest.left);
            }
        }
        if (search.insert) {
            out << OrientationLines(located);
        }
    });
    outputs.Commit();
}

}  // namespace tessaly
