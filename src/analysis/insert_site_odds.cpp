// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/insert_site_odds.h"

#include <bit>
#include <cmath>

#include "analysis/iupac.h"
#include "analysis/site_finder.h"

namespace tessaly {
namespace {

// The share of random words of the site's length that it accepts.
double ShareAccepted(std::string_view site) {
    double share = 1.0;
    for (const char letter : site) {
        // The cast keeps the index from going negative where char is signed. GANTC gives 1/4 four
        // times and 1 for N, so 1/256.
        share *= std::popcount(kIupacBases[static_cast<unsigned char>(letter)]) / 4.0;
    }
    return share;
}

}  // namespace

double SitesPerBase(std::string_view site, bool bothStrands) {
    if (site.empty()) {
        return 0.0;
    }
    // A site that is its own reverse complement occupies the same place on both strands, so
    // doubling would count each occurrence twice.
    const double strands = bothStrands && ReverseComplement(site) != site ? 2.0 : 1.0;
    return strands * ShareAccepted(site);
}

double ChanceInsertHoldsNoSite(std::string_view site, int64_t length, bool bothStrands) {
    // The size is made signed before subtracting, so an insert shorter than the site gives zero or
    // less, not a huge wrapped count.
    const auto words = length - static_cast<int64_t>(site.size()) + 1;
    if (site.empty() || words <= 0) {
        return 1.0;
    }
    // For GAATTC and 4101 bases, 4096 words at 1/4096 each expect one site, giving about 0.37.
    return std::exp(-static_cast<double>(words) * SitesPerBase(site, bothStrands));
}

}  // namespace tessaly
