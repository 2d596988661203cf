// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "analysis/site_letters.h"

namespace tessaly {

// One site letter that a vector scan tests at every start position at once:
// its offset in the site and every byte it accepts.
struct Anchor {
    std::size_t offset = 0;
    std::array<unsigned char, 5> bytes{};
    int byteCount = 0;
};

// The few most selective letters of a site, or nothing when every letter
// accepts three bases or more (N, B, D, H, V): there a scan would stop at
// most positions, and the shift-and matcher is the better tool.
std::optional<std::vector<Anchor>> ChooseAnchors(std::string_view site);

// The ways a site can be searched for; every one gives the same starts.
// ShiftAnd always runs the shift-and matcher; the others scan for anchors
// one start at a time (Portable) or 16 or 32 at a time, and fall back to the
// matcher for a site without anchors.
enum class SearchKernel { ShiftAnd, Portable, Sse2, Avx2 };

// The kernels this processor can run, plainest first.
std::vector<SearchKernel> AvailableKernels();
SearchKernel FastestKernel();

// Appends the 1-based start of every occurrence: a vector scan over the
// starts whose letters all lie before the end, testing the anchors 16 or 32
// starts at a time and checking the whole site only where they all match;
// the few starts near the end, whose letters run across the origin, are
// checked one by one.
void FindAllAnchored(SearchKernel kernel, const SiteLetters& letters,
                     const std::vector<Anchor>& anchors, std::string_view sequence,
                     std::vector<int64_t>& starts);

}  // namespace tessaly
