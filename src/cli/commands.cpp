// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"

#include <iostream>

#include "analysis/map_layout.h"
#include "analysis/region_builder.h"
#include "analysis/site_finder.h"
#include "cli/command_arguments.h"
#include "cli/output.h"
#include "cli/sequence_options.h"
#include "domain/error.h"
#include "domain/size_rule.h"
#include "files/bed_file.h"
#include "files/conditions_file.h"
#include "files/fragment_export.h"
#include "files/fragment_report.h"
#include "files/memory_budget.h"
#include "files/path_names.h"
#include "files/png_file.h"
#include "files/region_explanation.h"

namespace tessaly {

void RunMapCommand(const CommandArguments& parsed) {
    const std::string& sequencePath = parsed.positional[0];
    const CommandSequence loaded = LoadCommandSequence(parsed, sequencePath);
    const Sequence& sequence = loaded.bases;
    ConditionsList conditions;
    ReadConditionsFile(parsed.positional[1], conditions);
    const RegionList regions = BuildRegions(sequence, conditions,
                                            {.distinct = parsed.Flag("--distinct"),
                                             .memoryBudget = MapMemoryBudget(),
                                             .digest = loaded.digest});

    // Nothing is put in place before every output is made, so an empty
    // sequence, which cannot be laid out, leaves no report behind either.
    CommandOutputs outputs;
    if (const auto picturePath = parsed.Option("--picture")) {
        outputs.AddBytes(picturePath,
                         EncodePng(ReplayMap(MapLayout(kMapPictureWidth, kMapPictureHeight,
                                                       SequenceLength(sequence), regions))));
    }
    // Rows are written as they are made: a map can hold millions of them.
    outputs.Add(parsed.Option("--output"), [&](std::ostream& out) {
        WriteMapReport(out, regions, FileNameOf(sequencePath), conditions);
        if (parsed.Flag("--explain")) {
            WriteRegionExplanation(out, sequence, conditions, regions, loaded.digest,
                                   loaded.facts.features);
        }
    });
    if (const auto bedPath = parsed.Option("--bed")) {
        outputs.Add(bedPath, [&](std::ostream& out) {
            WriteBed(out, BedSequenceName(sequencePath), regions);
        });
    }
    outputs.Commit();
}

void RunSitesCommand(const CommandArguments& parsed) {
    const std::string& site = parsed.positional[1];
    if (site.empty()) {
        throw Error("The site is empty");
    }
    const CommandSequence loaded = LoadCommandSequence(parsed, parsed.positional[0]);
    PositionTable positions;
    FindSites(site, loaded.bases, nullptr, positions, loaded.digest);
    WriteOutput(std::nullopt, [&](std::ostream& out) {
        for (int64_t i = 1; i <= positions.Count(); ++i) {
            out << positions[static_cast<std::size_t>(i)] << '\n';
        }
    });
}

void RunExportCommand(const CommandArguments& parsed) {
    const int32_t first = ParseCoordinate(parsed.positional[1]);
    const int32_t second = ParseCoordinate(parsed.positional[2]);
    const Sequence sequence = LoadCommandSequence(parsed, parsed.positional[0]).bases;
    const int64_t count = FragmentCount(first, second);
    WriteOutput(parsed.Option("--output"),
                [&](std::ostream& out) { ExportFragment(out, sequence, first, count); });
}

}  // namespace tessaly
