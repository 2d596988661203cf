// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/locate_settings_form.h"

#include <optional>

#include "domain/error.h"
#include "domain/percentage_text.h"
#include "domain/size_rule.h"
#include "ui/locate_settings_lines.h"

namespace tessaly::ui {

namespace {

constexpr int32_t kMostTolerance = 50'000;

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The percentages the command line's --tolerance takes: at most 50.
std::optional<int32_t> ToleranceOf(const std::string& text) {
    const auto value = ParsePercentage(text);
    return value && *value <= kMostTolerance ? value : std::nullopt;
}

// A size as the command line reads its whole-number options (decimal
// digits, as coordinates are typed), from `least` up.
std::optional<int64_t> SizeOf(const std::string& text, int32_t least) {
    try {
        const int32_t size = ParseCoordinate(text);
        return size >= least ? std::optional<int64_t>(size) : std::nullopt;
    } catch (const Error&) {
        return std::nullopt;
    }
}

BandReading ReadingOf(const LocateSettingsForm& form) {
    const std::string tolerance = Trimmed(form.tolerance);
    const std::string smallest = Trimmed(form.smallest);
    const auto millipercent = ToleranceOf(tolerance);
    if (!millipercent) {
        throw Error("The tolerance '" + tolerance +
                    "' is not a percentage from 0 to 50, such as 7 or 7.5");
    }
    const auto size = SizeOf(smallest, 0);
    if (!size) {
        throw Error("The smallest band '" + smallest + "' is not a size in base pairs from 0 up");
    }
    return {.toleranceMillipercent = *millipercent, .smallest = *size};
}

// With an insert in force the form can only confirm its insertion.
void CheckAgreesWithInsert(const LocateSettingsForm& form, const LocateInsert& insert) {
    if (form.change != SoughtChange::Insertion) {
        throw Error(
            "With an insert in force the change is its insertion: choose no insert under "
            "Insert... to seek another change");
    }
    const std::string length = Trimmed(form.length);
    const auto own = static_cast<int64_t>(insert.letters.size());
    if (!length.empty() && SizeOf(length, 1) != own) {
        throw Error("The insert in force is " + std::to_string(own) + " bp long, not '" + length +
                    "': choose no insert under Insert... to give another length");
    }
}

}  // namespace

LocateSettingsForm FormOf(const LocateSettings& settings) {
    LocateSettingsForm form{.tolerance = PercentText(settings.reading.toleranceMillipercent),
                            .smallest = std::to_string(settings.reading.smallest),
                            .change = settings.change,
                            .length = settings.length ? std::to_string(*settings.length) : "",
                            .insert = ""};
    if (settings.HasInsert()) {
        form.change = SoughtChange::Insertion;
        form.length = std::to_string(settings.insert.letters.size());
        form.insert = InsertName(settings.insert);
    }
    return form;
}

LocateSettings SettingsOfForm(const LocateSettingsForm& form, const LocateSettings& current) {
    LocateSettings settings = current;
    settings.reading = ReadingOf(form);
    if (current.HasInsert()) {
        CheckAgreesWithInsert(form, current.insert);
        return settings;
    }
    const std::string length = Trimmed(form.length);
    settings.change = form.change;
    settings.length.reset();
    if (length.empty()) {
        return settings;
    }
    if (form.change == SoughtChange::Any) {
        throw Error(
            "A length belongs to an insertion or a deletion: choose which, or leave the length "
            "blank");
    }
    settings.length = SizeOf(length, 1);
    if (!settings.length) {
        throw Error("The length '" + length + "' is not a number of bases from 1 up");
    }
    return settings;
}

}  // namespace tessaly::ui
