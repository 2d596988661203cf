// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/passing_fragments.h"

#include "domain/error.h"
#include "domain/size_rule.h"

namespace tessaly {

// Reads an enzyme entry's size limits as numbers, and decides from the expected number of site
// searches whether base bitmaps get built for a sequence.
SizeWindow ReadSizeWindow(const EnzymeEntry& entry) {
    const SizeWindow window{ParseSize(entry.minSize), ParseSize(entry.maxSize)};
    if (entry.site.empty()) {
        throw Error("The site of enzyme '" + entry.name + "' is empty");
    }
    return window;
}

std::optional<BaseBitmaps> BitmapsForSearches(const Sequence& sequence, std::size_t searches) {
    return searches >= kEntriesWorthBitmaps ? BaseBitmaps::Build(sequence) : std::nullopt;
}

std::optional<BaseBitmaps> BitmapsForSearches(const Sequence& sequence, std::size_t sites,
                                              const DigestOptions& digest) {
    // Palindromes are counted twice here too, so this is an upper estimate: two sites on both
    // strands give 4 searches, which reaches the threshold of 3, while on one strand they give 2
    // and yield no bitmaps.
    return BitmapsForSearches(sequence, sites * (digest.bothStrands ? 2 : 1));
}

}  // namespace tessaly
