// SPDX-License-Identifier: GPL-3.0-or-later
// tessaly-cli plasmid: the plasmid map of a conditions file, and where its
// labels went.

#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "analysis/plasmid_sites.h"
#include "analysis/region_builder.h"
#include "cli/command_arguments.h"
#include "cli/commands.h"
#include "cli/drawing_module.h"
#include "cli/output.h"
#include "cli/sequence_options.h"
#include "cli/usage_error.h"
#include "files/conditions_file.h"
#include "files/memory_budget.h"
#include "files/path_names.h"

namespace tessaly {

namespace {

// Draws the plasmid map of a sequence and its conditions, and writes it as PNG, as SVG and as rows
// of label positions, whichever were asked for. The input is gathered into one PlasmidMap, and the
// drawing module returns the picture bytes together with the layout. The label rows are made from
// that returned layout, in the units of the picture size set here.
constexpr int kPlasmidWidth = 900;
constexpr int kPlasmidHeight = 640;

// Rounds to the nearest whole number, halves away from zero: 12.5 gives "13".
std::string Number(double value) {
    return std::to_string(std::lround(value));
}

// One line a label: its text, the positions it names (joined by commas where
// it groups several), and its box.
std::string LabelRows(const PlasmidLayout& layout) {
    std::string rows;
    for (const PlacedLabel& label : layout.labels) {
        std::string positions;
        // A wish is an index into layout.ticks, not a position. With ticks at 120, 300 and 450,
        // the wishes 0 and 2 give "120,450".
        for (const std::size_t wish : label.wishes) {
            positions +=
                (positions.empty() ? "" : ",") + std::to_string(layout.ticks[wish].position);
        }
        rows += label.text + '\t' + positions + '\t' + Number(label.box.x) + '\t' +
                Number(label.box.y) + '\t' + Number(label.box.width) + '\t' +
                Number(label.box.height) + '\n';
    }
    return rows;
}

}  // namespace

void RunPlasmidCommand(const CommandArguments& parsed) {
    const auto pngPath = parsed.Option("--output");
    const auto svgPath = parsed.Option("--svg");
    const bool labels = parsed.Flag("--labels");
    // Tested before any file is read, so a command line that asks for no output fails at once.
    if (!pngPath && !svgPath && !labels) {
        throw UsageError(
            "plasmid writes nothing without -o, --svg or --labels (see 'tessaly-cli plasmid "
            "--help')");
    }
    const CommandSequence loaded = LoadCommandSequence(parsed, parsed.positional[0]);
    ConditionsList conditions;
    ReadConditionsFile(parsed.positional[1], conditions);
    const std::string& path = parsed.positional[0];
    // A path of "-" is no file name, so the standard input name is passed in its place. The sites
    // and the regions are both worked out with the digest settings loaded with the sequence, which
    // keeps them in agreement.
    PlasmidMap map{
        .name = MoleculeName(loaded.facts.recordName, path == "-" ? kStandardInputName : path),
        .length = SequenceLength(loaded.bases),
        .linear = loaded.digest.linear,
        .sites = CheckedEntrySites(loaded.bases, conditions, loaded.digest),
        .features = loaded.facts.features,
        .regions = BuildRegions(
            loaded.bases, conditions,
            {.distinct = true, .memoryBudget = MapMemoryBudget(), .digest = loaded.digest})};
    // Needed for --labels alone too: both picture flags are then false, and only the layout is
    // used.
    RenderResult drawn = RenderPlasmidThroughModule(map, kPlasmidWidth, kPlasmidHeight,
                                                    pngPath.has_value(), svgPath.has_value());
    CommandOutputs outputs;
    if (pngPath) {
        outputs.AddBytes(pngPath, std::move(drawn.png));
    }
    if (svgPath) {
        outputs.AddBytes(svgPath, std::move(drawn.svg));
    }
    if (labels) {
        // Having no path, the rows go to standard output, after the picture files are in place.
        outputs.AddBytes(std::nullopt, LabelRows(drawn.layout));
    }
    outputs.Commit();
}

}  // namespace tessaly
