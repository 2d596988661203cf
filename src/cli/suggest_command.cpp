// SPDX-License-Identifier: GPL-3.0-or-later
// tessaly-cli suggest: which enzymes and windows pin a target stretch down
// best, written as a conditions file the window opens as it is.

#include <cstdio>
#include <string>

#include "analysis/panel_suggestion.h"
#include "cli/command_arguments.h"
#include "cli/commands.h"
#include "cli/option_values.h"
#include "cli/output.h"
#include "cli/sequence_options.h"
#include "domain/error.h"
#include "domain/size_rule.h"
#include "files/conditions_file.h"
#include "files/enzyme_list_file.h"
#include "texts/suggestion_texts.h"

namespace tessaly {

void RunSuggestCommand(const CommandArguments& parsed) {
    SuggestionRequest request;
    request.first = ParseCoordinate(parsed.positional[2]);
    request.last = ParseCoordinate(parsed.positional[3]);
    if (const auto count = parsed.Number("--count")) {
        request.count = static_cast<std::size_t>(*count);
    }
    if (const auto tolerance = parsed.Option("--tolerance")) {
        request.toleranceMillipercent = ParsePercentage(*tolerance).value();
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
    WriteOutput(parsed.Option("--output"),
                [&](std::ostream& out) { WriteConditions(out, conditions); });
}

}  // namespace tessaly
