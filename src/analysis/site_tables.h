// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "analysis/site_finder.h"
#include "domain/digest_options.h"
#include "domain/sequence.h"

namespace tessaly {

// How a list of sites is searched. In one pass, the sites that suit it are
// searched all at once, a batch of them at a time (bounded by the starts
// expected on random bases, so that memory stays bounded on whole
// genomes), the pass split by position between the threads; the others,
// and all of them otherwise, one by one, the threads taking sites in turn.
struct SiteSearchPlan {
    bool onePass = true;
    unsigned threads = 2;
    std::size_t startsPerBatch = std::size_t{4} << 20;
};

// From this many sites that suit it on (a reverse complement searched too
// counting as one more), the one pass is faster than a search a site.
inline constexpr std::size_t kSitesWorthOnePass = 80;

// Below this many bases a search is over before a second thread would have
// started and its memory been touched: one thread searches alone.
inline constexpr std::size_t kBasesWorthTwoThreads = std::size_t{1} << 19;

// The plan for the sites on this machine: one pass where it pays, two
// threads where there are two cores and the sequence is long enough.
SiteSearchPlan PlanSiteSearch(const std::vector<std::string_view>& sites, const Sequence& sequence,
                              const DigestOptions& digest);

// Takes one site's table: the site's index in the list, the table exactly
// as FindSites(site, sequence, bitmaps, table, digest) gives it, and which
// thread (0 or 1) calls, so that each may keep its own results. Returns
// false to stop the search, as soon as each thread sees it.
using SiteTableVisit =
    std::function<bool(unsigned thread, std::size_t site, const PositionTable& table)>;

// Calls visit once for every site of the list, in no set order, from up to
// the plan's threads at once; sites alike are searched once. An exception
// from visit or the search stops it and reaches the caller.
void ForEachSiteTable(const std::vector<std::string_view>& sites, const Sequence& sequence,
                      const DigestOptions& digest, const SiteSearchPlan& plan,
                      const SiteTableVisit& visit);

// Every site's table at once, in list order: for lists small enough to
// hold, and for tests.
std::vector<PositionTable> FindSiteTables(const std::vector<std::string_view>& sites,
                                          const Sequence& sequence, const DigestOptions& digest,
                                          const SiteSearchPlan& plan);

}  // namespace tessaly
