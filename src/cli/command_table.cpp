// SPDX-License-Identifier: GPL-3.0-or-later
// Every command of tessaly-cli, declared once: parsing, each command's help,
// the overview, the manual page, the shell completion and the README's
// usage block are all made from this table.

#include "cli/command_table.h"

#include "cli/commands.h"
#include "cli/option_values.h"
#include "domain/ladder.h"

namespace tessaly {

namespace {

const PositionalSpec kSequence{
    "SEQUENCE",
    "the sequence file, read as its name says: raw (*.SEQ and any other name), FASTA (.fa, "
    ".fasta), GenBank (.gb, .gbk) or EMBL (.embl); - reads standard input"};

OptionSpec Output(const std::string& valueName, const std::string& help) {
    return {.longName = "--output", .shortName = "-o", .valueName = valueName, .help = help};
}

// The tolerance bands are read with, as locate and gel take it.
OptionSpec BandTolerance(const std::string& help, const std::string& defaultValue) {
    return {.longName = "--tolerance",
            .valueName = "PERCENT",
            .help = help,
            .defaultValue = defaultValue,
            .kind = ValueKind::Number,
            .accepts = IsGelTolerance,
            .wanted = "a percentage from 0 to 50, such as 7 or 7.5"};
}

// The options of every command that loads a sequence, with --both-strands
// where the command searches sites.
std::vector<OptionSpec> WithSequenceOptions(std::vector<OptionSpec> options, bool searchesSites) {
    options.push_back({.longName = "--record",
                       .valueName = "N",
                       .help = "take record N of a file of several",
                       .defaultValue = "1",
                       .kind = ValueKind::Number,
                       .accepts = IsPositiveNumber,
                       .wanted = "a record number from 1 up",
                       .group = kSequenceOptionsGroup});
    options.push_back({.longName = "--format",
                       .valueName = "FORMAT",
                       .help = "read SEQUENCE as fasta, genbank, embl or raw, whatever its name",
                       .defaultValue = "as the name says; raw for standard input",
                       .kind = ValueKind::Choice,
                       .choices = {"fasta", "genbank", "embl", "raw"},
                       .accepts = IsSequenceFormatName,
                       .wanted = "fasta, genbank, embl or raw",
                       .group = kSequenceOptionsGroup});
    options.push_back({.longName = "--linear",
                       .help = "the molecule is linear: its ends cut at 1 and N + 1 and no site "
                               "runs across them",
                       .group = kSequenceOptionsGroup});
    options.push_back({.longName = "--circular",
                       .help = "the molecule is circular, whatever the record says",
                       .group = kSequenceOptionsGroup,
                       .orPrevious = true});
    if (searchesSites) {
        options.push_back(
            {.longName = "--both-strands",
             .help = "also find each site where its reverse complement lies, so that a site "
                     "that is no palindrome (BsaI's GGTCTC) is found on the other strand too"});
    }
    return options;
}

std::vector<CommandSpec> MakeTable() {
    return {
        {.name = "map",
         .summary = "build the map of a conditions file on a sequence and write the fragment "
                    "report (and the map picture as PNG, the regions as BED)",
         .description =
             "Builds the map of the checked conditions on the sequence and writes the fragment "
             "report. A GenBank or EMBL record says whether the molecule is circular or linear; "
             "--linear and --circular override it, and other files are circular. A position "
             "where k enzymes cut is a region of its own 2^k - 2 times over unless --distinct "
             "is given.",
         .positionals = {kSequence, {"CONDITIONS", "the conditions file, as the window saves it"}},
         .options = WithSequenceOptions(
             {Output("REPORT", "write the report to REPORT instead of standard output"),
              {.longName = "--picture",
               .valueName = "IMAGE",
               .help = "also write the 641 x 401 map picture as a PNG file"},
              {.longName = "--bed",
               .valueName = "FILE",
               .help = "also write the regions as BED, for genome browsers and bedtools"},
              {.longName = "--explain",
               .help = "add to the report, for each region, the fragment of each checked enzyme "
                       "that holds it and the record's features that overlap it"},
              {.longName = "--distinct", .help = "list each stretch and each shared cut once"}},
             true),
         .run = RunMapCommand},
        {.name = "sites",
         .summary = "list where an IUPAC site occurs on the sequence",
         .description =
             "Prints the 1-based start of every occurrence of the site on the circular "
             "sequence, one per line, ascending. An occurrence across the origin is listed at "
             "its start near the end; on a linear molecule no site runs across the end.",
         .positionals = {kSequence,
                         {"SITE", "the site in IUPAC letters: A C G T B D H K M N R S V W Y",
                          ValueKind::Text}},
         .options = WithSequenceOptions({}, true),
         .run = RunSitesCommand},
        {.name = "export",
         .summary = "write the stretch between two coordinates as one line",
         .description =
             "Writes the letters from FIRST to SECOND as one line ending CR LF. A FIRST below 1 "
             "counts from 1; the stretch never runs across the origin, so the topology changes "
             "nothing here.",
         .positionals = {kSequence,
                         {"FIRST", "the first position", ValueKind::Number},
                         {"SECOND", "the last position", ValueKind::Number}},
         .options = WithSequenceOptions(
             {Output("FILE", "write the line to FILE instead of standard output")}, false),
         .run = RunExportCommand},
        {.name = "suggest",
         .summary = "choose the enzymes and windows of a catalogue that pin down a stretch best, "
                    "as a conditions file",
         .description =
             "Chooses the enzymes of the two-line catalogue whose fragments pin down FIRST..LAST "
             "best: each step takes the enzyme whose fragment holding the stretch, with a window "
             "either side of its size, leaves the smallest map. Writes the chosen enzymes, "
             "checked, as a conditions file, and one line per step to standard error.",
         .positionals = {kSequence,
                         {"CATALOGUE",
                          "the two-line catalogue (a name line and a site line per "
                          "enzyme)"},
                         {"FIRST", "the stretch's first position (1-based)", ValueKind::Number},
                         {"LAST", "the stretch's last position (inclusive)", ValueKind::Number}},
         .options = WithSequenceOptions(
             {{.longName = "--count",
               .shortName = "-n",
               .valueName = "COUNT",
               .help = "choose up to COUNT enzymes",
               .defaultValue = "4",
               .kind = ValueKind::Number,
               .accepts = IsPositiveNumber,
               .wanted = "a whole number of enzymes from 1 up"},
              {.longName = "--tolerance",
               .valueName = "PERCENT",
               .help = "give each window PERCENT either side of its fragment's size",
               .defaultValue = "5",
               .kind = ValueKind::Number,
               .accepts = IsPercentage,
               .wanted = "a percentage from 0 to 100, such as 5 or 2.5"},
              Output("CONDITIONS",
                     "write the conditions to CONDITIONS instead of standard "
                     "output")},
             true),
         .run = RunSuggestCommand},
        {.name = "locate",
         .summary = "read a gel back: where one change can lie, the windows that map it, and "
                    "the digest that narrows it next",
         .description =
             "Finds where the mutant, whose digests gave the bands of OBSERVED, differs from "
             "the loaded molecule by one change at one place x: D bases inserted after x, the D "
             "bases from x on deleted, or the base at x changed to another. D is unknown, the "
             "same in every lane, unless --insertion or --deletion gives it. The mutant's digest "
             "is that of its letters wherever they are known: a deletion's new join or a base "
             "change may make a site, and with --insert the inserted letters are known too. "
             "An insert of unknown letters breaks the occurrences it falls into, and each lane's "
             "entry may cut it anywhere, any number of times: the run of fragments it falls into "
             "then becomes two junction fragments and fragments from within the insert, which "
             "take bands their sizes fit or are missing. A lane "
             "explains the mutant's digest when its fragments can be given to the bands so that "
             "every band holds at least one and each fragment of size s lies within the "
             "tolerance of its band b, |b - s| <= t x s; fragments shorter than the smallest "
             "band may be missing. A checked entry with no band is a lane not read. The "
             "candidate places are every x for which some change makes every read lane explain "
             "its bands; they are written as a fragment report with the derived conditions: "
             "each lane that shows a change gets the tightest window passing every fragment "
             "the candidate changes touched, checked; a lane that shows no change and every "
             "entry not read are unchecked. Exits with status 1 when no single change explains "
             "the bands.",
         .positionals = {kSequence,
                         {"CONDITIONS", "the conditions file, as the window saves it"},
                         {"OBSERVED",
                          "the observed bands file (the window's Save Gel writes one): a header "
                          "line, then one line per band seen, an entry's name, a tab and the "
                          "band's size in bp"}},
         .options = WithSequenceOptions(
             {BandTolerance("how far a band's size may lie from a fragment it holds, in percent "
                            "of the fragment",
                            "7"),
              {.longName = "--smallest",
               .valueName = "SIZE",
               .help = "the smallest band the gel shows: shorter fragments may be missing",
               .defaultValue = "100",
               .kind = ValueKind::Number,
               .accepts = IsCount,
               .wanted = "a size in base pairs from 0 up"},
              {.longName = "--insertion",
               .valueName = "SIZE",
               .help = "the change is an insertion of SIZE bases (a transposon, a cassette)",
               .kind = ValueKind::Number,
               .accepts = IsPositiveNumber,
               .wanted = "a length in bases from 1 up"},
              {.longName = "--deletion",
               .valueName = "SIZE",
               .help = "the change is a deletion of SIZE bases",
               .kind = ValueKind::Number,
               .accepts = IsPositiveNumber,
               .wanted = "a length in bases from 1 up",
               .orPrevious = true},
              {.longName = "--insert",
               .valueName = "FILE",
               .help = "the change is the insertion of the sequence in FILE (any sequence file "
                       "the tool reads), tried at each place as written and reversed and "
                       "complemented; the report names the orientations that fit",
               .orPrevious = true},
              {.longName = "--insert-record",
               .valueName = "N",
               .help = "take record N of the insert's file",
               .kind = ValueKind::Number,
               .accepts = IsPositiveNumber,
               .wanted = "a record number from 1 up"},
              Output("CONDITIONS", "also write the derived conditions to CONDITIONS"),
              {.longName = "--explain",
               .help = "write each lane's explanations to standard error, and where the "
                       "windows let through more than they need"},
              {.longName = "--next",
               .valueName = "CATALOGUE",
               .help = "after the report, list the catalogue's entries whose lanes would narrow "
                       "the candidates most: \"Next digest\", then name, site and the "
                       "candidate length left at worst"},
              {.longName = "--count",
               .shortName = "-n",
               .valueName = "COUNT",
               .help = "list up to COUNT next digests",
               .defaultValue = "5",
               .kind = ValueKind::Number,
               .accepts = IsPositiveNumber,
               .wanted = "a whole number of enzymes from 1 up"}},
             true),
         .run = RunLocateCommand},
        {.name = "catalogue",
         .summary = "turn a REBASE download into a two-line catalogue",
         .description =
             "Converts a REBASE download (withrefm, emboss_e or Bairoch format, told apart by "
             "their content) into the two-line catalogue the enzyme chooser reads, a name line "
             "and a site line per enzyme. Cut marks are taken out of the sites; enzymes whose "
             "site is unknown are left out and counted on standard error.",
         .positionals = {{"FILE", "the REBASE download"}},
         .options = {Output("CATALOGUE",
                            "write the catalogue to CATALOGUE instead of standard "
                            "output")},
         .run = RunCatalogueCommand},
        {.name = "gel",
         .summary = "draw the virtual gel of the checked enzymes' digests",
         .description =
             "Draws the virtual agarose gel of the checked conditions: a ladder (the 1 kb one "
             "unless --ladder names another), one lane per checked enzyme with its whole digest "
             "(its window as a bracket, the fragments that pass it in amber) and a lane \"All\" "
             "with the digest by all of them together. Each band runs where the migration model "
             "of the agarose percentage puts it: linear in the logarithm of its size inside the "
             "range of sizes the gel resolves, marked beside the ladder, crowding together "
             "beyond it, where bands are drawn faded. Fragments that run closer than a band's "
             "width, or within --tolerance of each other, are one band. It needs at least one "
             "of -o, --svg, --bands and --list-ladders.",
         .positionals = {kSequence, {"CONDITIONS", "the conditions file, as the window saves it"}},
         .options = WithSequenceOptions(
             {Output("GEL.png", "write the gel as a PNG picture"),
              {.longName = "--svg", .valueName = "GEL.svg", .help = "write the gel as SVG"},
              {.longName = "--bands",
               .help = "write one line per fragment to standard output: lane, first, last, "
                       "size, Yes or No for whether it passes the lane's window (\"-\" in "
                       "the ladder and All lanes), the distance its band runs from the well as "
                       "a share of the gel's length, and the number of that band in its lane, "
                       "counted from the well"},
              {.longName = "--ladder",
               .valueName = "NAME",
               .help = "run the ladder NAME beside the digests (letter case ignored; "
                       "--list-ladders names them)",
               .defaultValue = kDefaultLadderName,
               .kind = ValueKind::Text},
              {.longName = "--ladders",
               .valueName = "FILE",
               .help = "also know the ladders of FILE, one a line: a name, a tab, then "
                       "SIZE:MASS pairs (bp and ng); one of a known name takes its place"},
              {.longName = "--list-ladders",
               .help = "print the names of the ladders known, one a line (SEQUENCE and "
                       "CONDITIONS may then be left out)",
               .standsAlone = true},
              {.longName = "--agarose",
               .valueName = "PERCENT",
               .help = "the gel's agarose percentage, which sets where bands run and the "
                       "sizes it resolves",
               .defaultValue = "1",
               .kind = ValueKind::Number,
               .accepts = IsAgarosePercentage,
               .wanted = "a percentage from 0.5 to 3, such as 1 or 1.5"},
              BandTolerance("also run as one band the fragments within PERCENT of each other, "
                            "as locate reads bands",
                            "0")},
             true),
         .run = RunGelCommand},
        {.name = "plasmid",
         .summary = "draw the plasmid map: the molecule with its features, sites and regions",
         .description =
             "Draws the molecule as a circle (a linear one as a line, its ends marked) with a "
             "scale and its origin, the record's features as arrows coloured by their kind and "
             "named where there is room, every site of every checked enzyme as a tick labelled "
             "with its name and position (an enzyme that cuts once in bold), and the map's "
             "regions as highlighted stretches. Labels never overlap: crowded ones move along "
             "the circle with a leader line to their tick, and where too many crowd one place "
             "they are grouped into one label. It needs at least one of -o, --svg and "
             "--labels.",
         .positionals = {kSequence, {"CONDITIONS", "the conditions file, as the window saves it"}},
         .options = WithSequenceOptions(
             {Output("MAP.png", "write the plasmid map as a PNG picture"),
              {.longName = "--svg", .valueName = "MAP.svg", .help = "write the plasmid map as SVG"},
              {.longName = "--labels",
               .help = "write one line per label to standard output: its text, the positions "
                       "it names (comma-separated where it groups several) and its box (x, y, "
                       "width and height in picture pixels), tab-separated"}},
             true),
         .run = RunPlasmidCommand},
        {.name = "cuts",
         .summary = "list how often each catalogue enzyme cuts the sequence",
         .description =
             "Prints \"name, site, count\" (tab-separated) for every enzyme of the two-line "
             "catalogue that cuts the sequence K times, with MIN <= K <= MAX: --min 1 --max 1 "
             "gives the unique cutters, --max 0 those that do not cut.",
         .positionals = {kSequence,
                         {"CATALOGUE",
                          "the two-line catalogue (a name line and a site line per "
                          "enzyme)"}},
         .options = WithSequenceOptions(
             {{.longName = "--min",
               .valueName = "K",
               .help = "list the enzymes that cut at least K times",
               .defaultValue = "0",
               .kind = ValueKind::Number,
               .accepts = IsCount,
               .wanted = "a count from 0 up"},
              {.longName = "--max",
               .valueName = "K",
               .help = "list the enzymes that cut at most K times",
               .defaultValue = "no limit",
               .kind = ValueKind::Number,
               .accepts = IsCount,
               .wanted = "a count from 0 up"},
              Output("CATALOGUE",
                     "also write those enzymes as a two-line catalogue the enzyme "
                     "chooser reads")},
             true),
         .run = RunCutsCommand},
    };
}

}  // namespace

const OptionSpec* CommandSpec::FindOption(const std::string& name) const {
    for (const OptionSpec& option : options) {
        if (option.longName == name || (!option.shortName.empty() && option.shortName == name)) {
            return &option;
        }
    }
    return nullptr;
}

const std::vector<CommandSpec>& CommandTable() {
    static const std::vector<CommandSpec> table = MakeTable();
    return table;
}

const CommandSpec* FindCommand(const std::string& name) {
    for (const CommandSpec& command : CommandTable()) {
        if (command.name == name) {
            return &command;
        }
    }
    return nullptr;
}

}  // namespace tessaly
