// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include "domain/enzyme_entry.h"

namespace tessaly::ui {

// What the column captions of the conditions lists say when the pointer
// rests on them, one line each.
inline constexpr std::array<const char*, kColumnCount> kConditionsColumnTips = {
    "The enzyme; only checked entries take part in a map",
    "The recognition site in IUPAC letters (N is any base, R is A or G, Y is C or T, ...)",
    "A fragment passes when its size lies strictly between Min. Size and Max. Size",
    "A fragment passes when its size lies strictly between Min. Size and Max. Size",
};

inline constexpr const char* kCutsColumnTip = "How often the site occurs in the loaded sequence";

inline constexpr std::array<const char*, 3> kRegionTableTips = {
    "The region's number in the map",
    "The region's first position in the sequence",
    "The region's last position in the sequence",
};

}  // namespace tessaly::ui
