// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "analysis/base_set_text.h"

namespace tessaly {

// Sites up to this long are tested 64 starts at a time; longer ones one by one.
inline constexpr std::size_t kLongestSetScan = 32;

// Appends the 1-based start of every occurrence of the site that starts at
// a 0-based position from..to of the text, ascending, reading on past N as
// the text does (at most its `after` letters). 64 starts are tested at
// once, a letter at a time: for sites too common for the word index, whose
// starts are most of the cost.
void FindInSets(const BaseSetText& text, int64_t from, int64_t to, std::string_view site,
                std::vector<int64_t>& starts);

}  // namespace tessaly
