// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tessaly {

// A percentage as typed, "7" or "7.5": up to three whole digits and three
// decimals, at most 100, in thousandths of a percent; none for anything
// else.
std::optional<int32_t> ParsePercentage(const std::string& text);

// A percentage in thousandths as it is typed, the way back: "7", "7.5",
// "7.125".
std::string PercentText(int32_t millipercent);

}  // namespace tessaly
