// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

#include "analysis/site_finder.h"
#include "domain/digest_options.h"
#include "domain/enzyme_entry.h"
#include "domain/region.h"

namespace tessaly {

// An entry's size window, min first.
struct SizeWindow {
    int32_t min;
    int32_t max;

    bool Passes(int64_t size) const { return min < size && size < max; }
};

// Converts the window (min first) and refuses an empty site, which would
// otherwise match nowhere and silently empty the map.
SizeWindow ReadSizeWindow(const EnzymeEntry& entry);

// From this many checked entries on, a map searches its sites in the base
// bitmaps, which cost about one search to build.
inline constexpr std::size_t kEntriesWorthBitmaps = 3;

// The base bitmaps a map searches its sites in, or none: they cost about
// one search to build, so they pay from a few searches on.
std::optional<BaseBitmaps> BitmapsForSearches(const Sequence& sequence, std::size_t searches);

// The same for `sites` sites searched as the digest reads them: on both
// strands a site that is not a palindrome is searched twice.
std::optional<BaseBitmaps> BitmapsForSearches(const Sequence& sequence, std::size_t sites,
                                              const DigestOptions& digest);

// Calls visit(region) for each fragment on a linear molecule that passes
// the window, ascending: the ends cut at 1 and N + 1, so with sites
// P1 < ... < Pc the fragments are (1, P1), (P1, P2), ..., (Pc, N), of sizes
// P1 - 1, ..., N + 1 - Pc; a site at 1 adds no empty fragment, and with no
// site the one fragment (1, N) has size N.
template <typename Visit>
void ForEachPassingLinearFragment(const PositionTable& positions, int32_t n,
                                  const SizeWindow& window, Visit visit) {
    const int64_t count = positions.Count();
    if (count == 0) {
        if (window.Passes(n)) {
            visit(Region{1, n});
        }
        return;
    }
    const auto at = [&](int64_t i) { return positions[static_cast<std::size_t>(i)]; };
    if (at(1) > 1 && window.Passes(at(1) - 1)) {
        visit(Region{1, static_cast<int32_t>(at(1))});
    }
    for (int64_t i = 1; i < count; ++i) {
        if (window.Passes(at(i + 1) - at(i))) {
            visit(Region{static_cast<int32_t>(at(i)), static_cast<int32_t>(at(i + 1))});
        }
    }
    if (window.Passes(int64_t{n} + 1 - at(count))) {
        visit(Region{static_cast<int32_t>(at(count)), n});
    }
}

// Calls visit(region) for each fragment between neighbouring occurrences
// that passes the window, in the order a build meets them: a passing
// closing fragment (across the origin) is split into (1, P1), visited
// first, and (Pc, N), visited last. A table searched as linear gets the
// linear fragments instead.
template <typename Visit>
void ForEachPassingFragment(const PositionTable& positions, int32_t n, const SizeWindow& window,
                            Visit visit) {
    if (positions.linear) {
        ForEachPassingLinearFragment(positions, n, window, visit);
        return;
    }
    const int64_t count = positions.Count();
    if (count == 0) {
        return;
    }
    const auto at = [&](int64_t i) { return positions[static_cast<std::size_t>(i)]; };
    const bool closingPasses = window.Passes(at(count + 1) - at(count));
    if (closingPasses) {
        visit(Region{1, static_cast<int32_t>(at(1))});
    }
    for (int64_t i = 1; i < count; ++i) {
        if (window.Passes(at(i + 1) - at(i))) {
            visit(Region{static_cast<int32_t>(at(i)), static_cast<int32_t>(at(i + 1))});
        }
    }
    if (closingPasses) {
        visit(Region{static_cast<int32_t>(at(count)), n});
    }
}

}  // namespace tessaly
