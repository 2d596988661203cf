// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <vector>

namespace tessaly {

// One row of the conditions list or of the chooser list. The texts are kept
// exactly as read or typed; sizes become numbers only where one is needed.
struct EnzymeEntry {
    std::string name;
    std::string site;
    std::string minSize;
    std::string maxSize;
    bool checked = false;

    friend bool operator==(const EnzymeEntry&, const EnzymeEntry&) = default;
};

// An ordered list of entries with the column it was last ordered by. The
// conditions list and the chooser list are both of this shape.
struct ConditionsList {
    std::vector<EnzymeEntry> entries;
    int sortColumn = 0;
};

// The columns of the conditions list, in order; the conditions file header
// and the fragment report repeat them.
inline constexpr int kColumnCount = 4;
inline const std::array<std::string, kColumnCount> kConditionsColumnCaptions = {
    "Enzyme", "Site", "Min. Size", "Max. Size"};

}  // namespace tessaly
