// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

namespace tessaly {

// The chance that an insert of `length` bases of letters nobody knows holds
// no occurrence of the site, taking its bases as drawn at random: the
// occurrences expected are (length - k + 1) x strands x the share of words
// each letter accepts (a degenerate letter its bases' fraction), on both
// strands when the digest reads them and the site is not its own reverse
// complement; none expected, the chance is e to the minus that.
double ChanceInsertHoldsNoSite(std::string_view site, int64_t length, bool bothStrands);

// The occurrences expected per base of random letters: one a this many
// bases apart, on average, where the insert is cut.
double SitesPerBase(std::string_view site, bool bothStrands);

}  // namespace tessaly
