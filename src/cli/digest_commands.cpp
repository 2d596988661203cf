// SPDX-License-Identifier: GPL-3.0-or-later
// tessaly-cli gel and cuts: the virtual gel of a conditions file, and how
// often each catalogue enzyme cuts.

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "analysis/cut_counts.h"
#include "analysis/gel_lanes.h"
#include "analysis/gel_layout.h"
#include "cli/command_arguments.h"
#include "cli/commands.h"
#include "cli/drawing_module.h"
#include "cli/option_values.h"
#include "cli/output.h"
#include "cli/sequence_options.h"
#include "cli/usage_error.h"
#include "domain/size_rule.h"
#include "files/catalogue_import.h"
#include "files/conditions_file.h"
#include "files/enzyme_list_file.h"
#include "files/ladder_file.h"
#include "texts/gel_texts.h"

namespace tessaly {

namespace {

// The picture's size: the map picture's, wider when the lanes need it.
constexpr int32_t kGelHeight = 401;
constexpr int32_t kLaneWidth = 48;

int32_t GelWidth(std::size_t lanes) {
    return std::max<int32_t>(641, 44 + static_cast<int32_t>(lanes) * kLaneWidth + 8);
}

}  // namespace

namespace {

std::vector<Ladder> KnownLadders(const CommandArguments& parsed) {
    const auto path = parsed.Option("--ladders");
    return path ? WithUserLadders(ShippedLadders(), ReadLaddersFile(*path)) : ShippedLadders();
}

GelRun RunOf(const CommandArguments& parsed) {
    GelRun run;
    if (const auto agarose = parsed.Option("--agarose")) {
        run.agarose = ParsePercentage(*agarose).value() / 1000.0;
    }
    if (const auto tolerance = parsed.Option("--tolerance")) {
        run.toleranceMillipercent = ParsePercentage(*tolerance).value();
    }
    return run;
}

// The gel's pictures and band rows, made now and written by Commit().
void AddGelOutputs(const CommandArguments& parsed, const std::vector<Ladder>& ladders,
                   CommandOutputs& outputs) {
    const auto pngPath = parsed.Option("--output");
    const auto svgPath = parsed.Option("--svg");
    const Ladder& ladder =
        FindLadder(ladders, parsed.Option("--ladder").value_or(kDefaultLadderName));
    const CommandSequence loaded = LoadCommandSequence(parsed, parsed.positional[0]);
    ConditionsList conditions;
    ReadConditionsFile(parsed.positional[1], conditions);
    const std::vector<GelLane> lanes =
        BuildGelLanes(loaded.bases, conditions, loaded.digest, ladder);
    const GelLayout layout = LayOutGel(lanes, GelWidth(lanes.size()), kGelHeight, RunOf(parsed));
    if (pngPath || svgPath) {
        RenderResult drawn =
            RenderGelThroughModule(lanes, layout, pngPath.has_value(), svgPath.has_value());
        if (pngPath) {
            outputs.AddBytes(pngPath, std::move(drawn.png));
        }
        if (svgPath) {
            outputs.AddBytes(svgPath, std::move(drawn.svg));
        }
    }
    if (parsed.Flag("--bands")) {
        outputs.AddBytes(std::nullopt, GelBandRows(lanes, layout));
    }
}

}  // namespace

void RunGelCommand(const CommandArguments& parsed) {
    const bool listed = parsed.Flag("--list-ladders");
    const bool drawsGel =
        parsed.Option("--output") || parsed.Option("--svg") || parsed.Flag("--bands");
    const std::vector<Ladder> ladders = KnownLadders(parsed);
    CommandOutputs outputs;
    if (listed) {
        outputs.Add(std::nullopt, [&](std::ostream& out) {
            for (const Ladder& ladder : ladders) {
                out << ladder.name << '\n';
            }
        });
    }
    if (!listed && !drawsGel) {
        throw UsageError(
            "gel writes nothing without -o, --svg, --bands or --list-ladders (see 'tessaly-cli "
            "gel --help')");
    }
    if (drawsGel && !parsed.positional.empty()) {
        AddGelOutputs(parsed, ladders, outputs);
    }
    outputs.Commit();
}

void RunCutsCommand(const CommandArguments& parsed) {
    const int64_t least = parsed.Number("--min").value_or(0);
    const std::optional<int32_t> atMost = parsed.Number("--max");
    const int64_t most = atMost ? *atMost : std::numeric_limits<int64_t>::max();
    const CommandSequence loaded = LoadCommandSequence(parsed, parsed.positional[0]);
    ConditionsList catalogue;
    ReadEnzymeList(parsed.positional[1], catalogue);
    const std::vector<int64_t> counts = CountCuts(loaded.bases, catalogue.entries, loaded.digest);
    std::vector<ImportedEnzyme> kept;
    std::string lines;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const EnzymeEntry& entry = catalogue.entries[i];
        if (least <= counts[i] && counts[i] <= most) {
            kept.push_back({entry.name, entry.site});
            lines += entry.name + "\t" + entry.site + "\t" + std::to_string(counts[i]) + "\n";
        }
    }
    CommandOutputs outputs;
    if (const auto path = parsed.Option("--output")) {
        outputs.Add(path, [&](std::ostream& out) { WriteTwoLineCatalogue(out, kept); });
    }
    outputs.AddBytes(std::nullopt, std::move(lines));
    outputs.Commit();
}

}  // namespace tessaly
