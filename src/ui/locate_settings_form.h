// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "ui/locate_settings.h"

namespace tessaly::ui {

// What the Locate settings dialog shows and gives back: the values as
// typed, read only once the dialog is accepted.
struct LocateSettingsForm {
    std::string tolerance;  // percent
    std::string smallest;   // bp
    SoughtChange change = SoughtChange::Any;
    std::string length;  // bases; blank when unknown
    // The insert in force as the window names it, empty when none is: the
    // change is then its insertion, of its length, and the dialog shows so
    // without letting either be changed.
    std::string insert;

    friend bool operator==(const LocateSettingsForm&, const LocateSettingsForm&) = default;
};

LocateSettingsForm FormOf(const LocateSettings& settings);

// The settings an accepted form gives, the insert kept from `current`. A
// value out of the range `tessaly-cli locate` takes is refused with an
// Error naming it; none is changed to fit.
LocateSettings SettingsOfForm(const LocateSettingsForm& form, const LocateSettings& current);

}  // namespace tessaly::ui
