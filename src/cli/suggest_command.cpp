// SPDX-License-Identifier: GPL-3.0-or-later
// tessaly-cli suggest: which enzymes and windows pin a target stretch down
// best, written as a conditions file the window opens as it is.

#include <cstdio>
#include <string>

#include "analysis/panel_suggestion.h"
#include "cli/command_arguments.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "cli/sequence_options.h"
#include "cli/usage_error.h"
#include "domain/error.h"
#include "domain/size_rule.h"
#include "files/conditions_file.h"
#include "files/enzyme_list_file.h"
#include "texts/suggestion_texts.h"

namespace tessaly {

namespace {

const char* const kSuggestHelp =
    "usage: tessaly-cli suggest SEQUENCE CATALOGUE FIRST LAST [-n COUNT]\n"
    "                           [--tolerance PERCENT] [-o CONDITIONS]\n"
    "                           [--record N] [--linear | --circular] [--both-strands]\n"
    "Chooses up to COUNT enzymes (default 4) of the two-line catalogue whose\n"
    "fragments pin down FIRST..LAST (1-based, inclusive) best: each step takes\n"
    "the enzyme whose fragment holding the stretch, with a window PERCENT\n"
    "either side of its size (default 5), leaves the smallest map. Writes the\n"
    "chosen enzymes, checked, as a conditions file to CONDITIONS or standard\n"
    "output, and one line per step to standard error. See map --help for the\n"
    "sequence options.\n";

const std::string kHelpHint = " (see 'tessaly-cli suggest --help')";

std::size_t ParseCount(const std::string& text) {
    int32_t count = 0;
    try {
        count = ParseCoordinate(text);
    } catch (const Error&) {
    }
    if (count < 1) {
        throw UsageError("-n wants a whole number of enzymes from 1 up, not '" + text + "'" +
                         kHelpHint);
    }
    return static_cast<std::size_t>(count);
}

// A percentage from 0 to 100 with at most three decimals, in thousandths.
int32_t ParseTolerance(const std::string& text) {
    const auto refuse = [&] {
        return UsageError("--tolerance wants a percentage from 0 to 100, such as 5 or 2.5, not '" +
                          text + "'" + kHelpHint);
    };
    const auto point = text.find('.');
    const std::string whole = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    const auto digitsOnly = [](const std::string& digits) {
        return digits.find_first_not_of("0123456789") == std::string::npos;
    };
    if (whole.empty() || whole.size() > 3 || fraction.size() > 3 || !digitsOnly(whole) ||
        !digitsOnly(fraction) || (point != std::string::npos && fraction.empty())) {
        throw refuse();
    }
    const int32_t value = std::stoi(whole) * 1000 +
                          (fraction.empty() ? 0 : std::stoi((fraction + "00").substr(0, 3)));
    if (value > 100'000) {
        throw refuse();
    }
    return value;
}

}  // namespace

void RunSuggestCommand(const std::vector<std::string>& arguments) {
    const auto parsed = ParseCommandArguments(
        "suggest", arguments, Joined({"-n", "--tolerance", "-o"}, kSequenceValueOptions), 4,
        SequenceFlags(true));
    if (parsed.help) {
        std::fputs(kSuggestHelp, stdout);
        return;
    }
    SuggestionRequest request;
    request.first = ParseCoordinate(parsed.positional[2]);
    request.last = ParseCoordinate(parsed.positional[3]);
    if (const auto count = parsed.Option("-n")) {
        request.count = ParseCount(*count);
    }
    if (const auto tolerance = parsed.Option("--tolerance")) {
        request.toleranceMillipercent = ParseTolerance(*tolerance);
    }
    const CommandSequence loaded = LoadCommandSequence(parsed, parsed.positional[0]);
    const Sequence& sequence = loaded.bases;
    request.digest = loaded.digest;
    ConditionsList catalogue;
    ReadEnzymeList(parsed.positional[1], catalogue);

    const PanelSuggestion panel = SuggestPanel(sequence, catalogue.entries, request);
    ConditionsList conditions;
    for (std::size_t i = 0; i < panel.steps.size(); ++i) {
        std::fputs(SuggestionStepLine(i + 1, panel.steps[i]).c_str(), stderr);
        conditions.entries.push_back(panel.steps[i].entry);
    }
    if (panel.steps.empty()) {
        std::fputs(NoSuggestionLine(request.first, request.last).c_str(), stderr);
    }
    WriteOutput(parsed.Option("-o"), [&](std::ostream& out) { WriteConditions(out, conditions); });
}

}  // namespace tessaly
