// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/anchored_scan.h"
#include "analysis/base_bitmaps.h"
#include "domain/digest_options.h"
#include "domain/sequence.h"

namespace tessaly {

// Where a site occurs: entry 0 the count c, entries 1..c the 1-based start
// positions in ascending order, entry c + 1 (when c >= 1) the closing entry,
// the first position one turn further round the circle. Entries are 64-bit
// so the closing entry cannot overflow; the table grows as needed and is
// reused from call to call, keeping its capacity.
// On a linear molecule (`linear`) the closing entry is kept but means
// nothing: the ends cut instead, and no occurrence runs across them.
struct PositionTable {
    std::vector<int64_t> entries{0};
    bool linear = false;

    int64_t Count() const { return entries[0]; }
    int64_t operator[](std::size_t index) const { return entries[index]; }
};

// Fills `positions` with every occurrence of the IUPAC site on the circular
// sequence, overlapping ones included; an occurrence across the origin is
// reported once, at its start near the end. An empty site, or one longer
// than the sequence, finds nothing. The sequence is only read.
void FindSites(std::string_view site, const Sequence& sequence, PositionTable& positions);

// The same, reading the sequence's base bitmaps when they are given (built
// from this very sequence) and the site fits them; a map builds them once
// for all its sites.
void FindSites(std::string_view site, const Sequence& sequence, const BaseBitmaps* bitmaps,
               PositionTable& positions);

// The same as the digest reads it: with `digest.bothStrands`, the starts of
// the site and of its reverse complement, each start once, ascending; with
// `digest.linear`, only occurrences that end by position N, and the table
// marked linear.
void FindSites(std::string_view site, const Sequence& sequence, const BaseBitmaps* bitmaps,
               PositionTable& positions, const DigestOptions& digest);

// The steps other searches share. CloseTable counts the starts appended
// after entry 0 and adds the closing entry. ReadAsDigest turns a site's
// closed table on the circle into the digest's, given the closed table of
// its reverse complement when the digest reads both strands and it differs.
void CloseTable(const Sequence& sequence, PositionTable& positions);
void ReadAsDigest(std::string_view site, const Sequence& sequence, const PositionTable* complement,
                  PositionTable& positions, const DigestOptions& digest);

// The IUPAC reverse complement of a site (A-T, C-G, R-Y, K-M, B-V, D-H; S, W
// and N their own). Any other byte, which no base matches unless it is one,
// stays as it is.
std::string ReverseComplement(std::string_view site);

// The same with a chosen kernel, so tests can hold every one to the same
// results.
void FindSitesUsing(SearchKernel kernel, std::string_view site, const Sequence& sequence,
                    PositionTable& positions);
void FindSitesUsing(VectorLevel level, std::string_view site, const BaseBitmaps& bitmaps,
                    const Sequence& sequence, PositionTable& positions);

}  // namespace tessaly
