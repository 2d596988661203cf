// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "analysis/panel_suggestion.h"

namespace tessaly {

// One step of a suggested panel, LF-ended: "2. AvaI: fragment 2308..4106,
// size 1798; window 1700..1900; map: 1 region, 540 positions".
std::string SuggestionStepLine(std::size_t number, const SuggestionStep& step);

// What a suggestion that found no enzyme says, LF-ended.
std::string NoSuggestionLine(int32_t first, int32_t last);

}  // namespace tessaly
