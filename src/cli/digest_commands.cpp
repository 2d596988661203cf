// SPDX-License-Identifier: GPL-3.0-or-later
// tessaly-cli gel and cuts: the virtual gel of a conditions file, and how
// often each catalogue enzyme cuts.

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include "analysis/cut_counts.h"
#include "analysis/gel_lanes.h"
#include "analysis/gel_layout.h"
#include "cli/command_arguments.h"
#include "cli/commands.h"
#include "cli/gel_module.h"
#include "cli/output.h"
#include "cli/sequence_options.h"
#include "cli/usage_error.h"
#include "domain/size_rule.h"
#include "files/atomic_file.h"
#include "files/catalogue_import.h"
#include "files/conditions_file.h"
#include "files/enzyme_list_file.h"
#include "texts/gel_texts.h"

namespace tessaly {

namespace {

const char* const kGelHelp =
    "usage: tessaly-cli gel SEQUENCE CONDITIONS [-o GEL.png] [--svg GEL.svg] [--bands]\n"
    "                       [--record N] [--linear | --circular] [--both-strands]\n"
    "Draws the virtual agarose gel of the checked conditions: a 1 kb ladder, one\n"
    "lane per checked enzyme with its whole digest (its window as a bracket, the\n"
    "fragments that pass it in amber) and a lane \"All\" with the digest by all of\n"
    "them together, as PNG (-o) or SVG (--svg). --bands writes one line per\n"
    "fragment to standard output: lane, first, last, size, and Yes or No for\n"
    "whether it passes the lane's window (\"-\" in the ladder and All lanes).\n"
    "See map --help for the sequence options.\n";

const char* const kCutsHelp =
    "usage: tessaly-cli cuts SEQUENCE CATALOGUE [--min K] [--max K] [-o CATALOGUE]\n"
    "                        [--record N] [--linear | --circular] [--both-strands]\n"
    "Prints \"name, site, count\" (tab-separated) for every enzyme of the two-line\n"
    "catalogue that cuts the sequence K times with MIN <= K <= MAX (defaults 0\n"
    "and no limit): --min 1 --max 1 gives the unique cutters, --max 0 those\n"
    "that do not cut. With -o those enzymes are also written as a two-line\n"
    "catalogue the enzyme chooser reads. See map --help for the sequence options.\n";

// The picture's size: the map picture's, wider when the lanes need it.
constexpr int32_t kGelHeight = 401;
constexpr int32_t kLaneWidth = 48;

int32_t GelWidth(std::size_t lanes) {
    return std::max<int32_t>(641, 44 + static_cast<int32_t>(lanes) * kLaneWidth + 8);
}

int64_t CountBound(const CommandArguments& parsed, const std::string& name, int64_t otherwise) {
    const auto text = parsed.Option(name);
    if (!text) {
        return otherwise;
    }
    try {
        const int32_t value = ParseCoordinate(*text);
        if (value >= 0) {
            return value;
        }
    } catch (const Error&) {
    }
    throw UsageError(name + " takes a count from 0 up, not '" + *text + "'");
}

}  // namespace

void RunGelCommand(const std::vector<std::string>& arguments) {
    const auto parsed =
        ParseCommandArguments("gel", arguments, Joined({"-o", "--svg"}, kSequenceValueOptions), 2,
                              Joined({"--bands"}, SequenceFlags(true)));
    if (parsed.help) {
        std::fputs(kGelHelp, stdout);
        return;
    }
    const auto pngPath = parsed.Option("-o");
    const auto svgPath = parsed.Option("--svg");
    if (!pngPath && !svgPath && !parsed.Flag("--bands")) {
        throw UsageError(
            "gel writes nothing without -o, --svg or --bands (see 'tessaly-cli gel "
            "--help')");
    }
    const CommandSequence loaded = LoadCommandSequence(parsed, parsed.positional[0]);
    ConditionsList conditions;
    ReadConditionsFile(parsed.positional[1], conditions);
    const std::vector<GelLane> lanes = BuildGelLanes(loaded.bases, conditions, loaded.digest);
    const GelLayout layout = LayOutGel(lanes, GelWidth(lanes.size()), kGelHeight);
    if (pngPath || svgPath) {
        const GelRenderResult drawn =
            RenderGelThroughModule(lanes, layout, pngPath.has_value(), svgPath.has_value());
        if (pngPath) {
            WriteFileAtomically(*pngPath, [&](std::ostream& out) { out << drawn.png; });
        }
        if (svgPath) {
            WriteFileAtomically(*svgPath, [&](std::ostream& out) { out << drawn.svg; });
        }
    }
    if (parsed.Flag("--bands")) {
        WriteOutput(std::nullopt, [&](std::ostream& out) { out << GelBandRows(lanes); });
    }
}

void RunCutsCommand(const std::vector<std::string>& arguments) {
    const auto parsed = ParseCommandArguments(
        "cuts", arguments, Joined({"--min", "--max", "-o"}, kSequenceValueOptions), 2,
        SequenceFlags(true));
    if (parsed.help) {
        std::fputs(kCutsHelp, stdout);
        return;
    }
    const int64_t least = CountBound(parsed, "--min", 0);
    const int64_t most = CountBound(parsed, "--max", std::numeric_limits<int64_t>::max());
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
    if (const auto path = parsed.Option("-o")) {
        WriteFileAtomically(*path, [&](std::ostream& out) { WriteTwoLineCatalogue(out, kept); });
    }
    WriteOutput(std::nullopt, [&](std::ostream& out) { out << lines; });
}

}  // namespace tessaly
