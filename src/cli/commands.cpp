// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"

#include <cstdio>
#include <iostream>

#include "analysis/map_layout.h"
#include "analysis/region_builder.h"
#include "analysis/site_finder.h"
#include "cli/command_arguments.h"
#include "cli/output.h"
#include "cli/sequence_options.h"
#include "cli/usage_error.h"
#include "domain/error.h"
#include "domain/size_rule.h"
#include "files/atomic_file.h"
#include "files/bed_file.h"
#include "files/conditions_file.h"
#include "files/fragment_export.h"
#include "files/fragment_report.h"
#include "files/memory_budget.h"
#include "files/path_names.h"
#include "files/png_file.h"
#include "files/region_explanation.h"

namespace tessaly {

namespace {

const char* const kMapHelp =
    "usage: tessaly-cli map SEQUENCE CONDITIONS [-o REPORT] [--picture IMAGE]\n"
    "                       [--bed FILE] [--explain] [--distinct]\n"
    "                       [--record N] [--linear | --circular] [--both-strands]\n"
    "Builds the map of the checked conditions on the sequence and writes the\n"
    "fragment report to REPORT (standard output without -o). --picture also\n"
    "writes the 641 x 401 map picture as a PNG file, --bed the regions as BED\n"
    "for genome browsers and bedtools. --explain adds to the report, for each\n"
    "region, the fragment of each checked enzyme that holds it. --distinct\n"
    "lists each stretch once: a position where several enzymes cut is\n"
    "otherwise repeated for every way their fragments meet there, 2^k - 2\n"
    "times for k enzymes.\n"
    "SEQUENCE may be raw (*.SEQ: every A, C, G and T byte), FASTA (.fa, .fasta),\n"
    "GenBank (.gb, .gbk) or EMBL (.embl); --record N takes record N of a file\n"
    "of several (1 without it). A GenBank or EMBL record says whether the\n"
    "molecule is circular or linear; --linear and --circular override it, and\n"
    "other files are circular. On a linear molecule the ends cut at 1 and N + 1\n"
    "and no site runs across them. --both-strands also finds each site where\n"
    "its reverse complement lies: a site that is not a palindrome (BsaI GGTCTC)\n"
    "is otherwise missed on the other strand. --explain also names the\n"
    "record's features that overlap each region.\n";

const char* const kSitesHelp =
    "usage: tessaly-cli sites SEQUENCE SITE [--record N] [--linear | --circular]\n"
    "                         [--both-strands]\n"
    "Prints the 1-based start of every occurrence of the IUPAC site on the\n"
    "circular sequence, one per line, ascending. On a linear molecule no site\n"
    "runs across the end; --both-strands adds the starts (leftmost base) of\n"
    "the site's reverse complement, each start once. See map --help for\n"
    "the sequence options.\n";

const char* const kExportHelp =
    "usage: tessaly-cli export SEQUENCE FIRST SECOND [-o FILE] [--record N]\n"
    "                          [--linear | --circular]\n"
    "Writes the letters from FIRST to SECOND (FIRST below 1 counts from 1) as\n"
    "one line ending CR LF, to FILE or standard output. The stretch never runs\n"
    "across the origin, so the topology changes nothing here. See map --help\n"
    "for the sequence options.\n";

}  // namespace

void RunMapCommand(const std::vector<std::string>& arguments) {
    const auto parsed = ParseCommandArguments(
        "map", arguments, Joined({"-o", "--picture", "--bed"}, kSequenceValueOptions), 2,
        Joined({"--explain", "--distinct"}, SequenceFlags(true)));
    if (parsed.help) {
        std::fputs(kMapHelp, stdout);
        return;
    }
    const std::string& sequencePath = parsed.positional[0];
    const CommandSequence loaded = LoadCommandSequence(parsed, sequencePath);
    const Sequence& sequence = loaded.bases;
    ConditionsList conditions;
    ReadConditionsFile(parsed.positional[1], conditions);
    const RegionList regions = BuildRegions(sequence, conditions,
                                            {.distinct = parsed.Flag("--distinct"),
                                             .memoryBudget = MapMemoryBudget(),
                                             .digest = loaded.digest});

    // The picture is laid out before anything is written, so that an empty
    // sequence (which cannot be laid out) leaves no report behind either.
    std::string png;
    const auto picturePath = parsed.Option("--picture");
    if (picturePath) {
        png = EncodePng(ReplayMap(
            MapLayout(kMapPictureWidth, kMapPictureHeight, SequenceLength(sequence), regions)));
    }
    // Rows are written as they are made: a map can hold millions of them.
    WriteOutput(parsed.Option("-o"), [&](std::ostream& out) {
        WriteMapReport(out, regions, FileNameOf(sequencePath), conditions);
        if (parsed.Flag("--explain")) {
            WriteRegionExplanation(out, sequence, conditions, regions, loaded.digest,
                                   loaded.facts.features);
        }
    });
    if (picturePath) {
        WriteFileAtomically(*picturePath, [&](std::ostream& out) { out << png; });
    }
    if (const auto bedPath = parsed.Option("--bed")) {
        WriteFileAtomically(*bedPath, [&](std::ostream& out) {
            WriteBed(out, BedSequenceName(sequencePath), regions);
        });
    }
}

void RunSitesCommand(const std::vector<std::string>& arguments) {
    const auto parsed =
        ParseCommandArguments("sites", arguments, kSequenceValueOptions, 2, SequenceFlags(true));
    if (parsed.help) {
        std::fputs(kSitesHelp, stdout);
        return;
    }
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

void RunExportCommand(const std::vector<std::string>& arguments) {
    const auto parsed = ParseCommandArguments(
        "export", arguments, Joined({"-o"}, kSequenceValueOptions), 3, SequenceFlags(false));
    if (parsed.help) {
        std::fputs(kExportHelp, stdout);
        return;
    }
    const int32_t first = ParseCoordinate(parsed.positional[1]);
    const int32_t second = ParseCoordinate(parsed.positional[2]);
    const Sequence sequence = LoadCommandSequence(parsed, parsed.positional[0]).bases;
    const int64_t count = FragmentCount(first, second);
    WriteOutput(parsed.Option("-o"),
                [&](std::ostream& out) { ExportFragment(out, sequence, first, count); });
}

}  // namespace tessaly
