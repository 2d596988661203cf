// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Mutants as a lab makes them, from real letters: a stretch of another
// record put in after a place, either way round, as a transposon or a
// cassette goes in; or a deletion whose new junction spells a site. Their
// digests come from the mutant's own letters, so a site the change brings
// or makes is cut as the enzyme would cut it, and the gel is read as the
// bench reads one.

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "analysis/band_matching.h"
#include "analysis/change_model.h"
#include "analysis/iupac.h"
#include "domain/digest_options.h"
#include "domain/enzyme_entry.h"
#include "domain/sequence.h"
#include "support/change_oracle.h"
#include "support/oracles.h"
#include "support/simulated_gel.h"

namespace tessaly::testing {

// Transposons and cassettes run from under a kilobase to a few.
inline constexpr int64_t kShortestInsert = 800;
inline constexpr int64_t kLongestInsert = 2'500;
// Deletions a few hundred bases to a kilobase and a half long: long enough
// to show on a gel, short enough to leave a plasmid its origin.
inline constexpr int64_t kShortestDeletion = 200;
inline constexpr int64_t kLongestDeletion = 1'500;
// How many places a junction that spells the site is sought from before
// any deletion is taken: the search stays bounded on a long molecule.
inline constexpr int64_t kJunctionPlacesTried = 4'096;

// A gel as the bench reads one: bands within 3 % of their fragments, those
// that run together merged, fragments under 100 bp mostly lost.
inline constexpr BandReading kBenchGel{.toleranceMillipercent = 3'000, .smallest = 100};

struct MadeMutant {
    // The change on the loaded molecule, as the search names it: inserted
    // after `place`, or deleted from `place` on.
    PlainChange change{};
    // An insertion: the letters as the donor record writes them, and the
    // way round they went in.
    std::string insert{};
    InsertOrientation orientation = InsertOrientation::AsWritten;
    // A deletion: whether its new junction spells the site it was made for
    // (false when the bounded search found no such junction).
    bool junctionMakesSite = false;
    Sequence letters{};  // the mutant's, from position 1 (a circle's anywhere)
};

// The sites of `entries` that cut the molecule, each once, in a random
// order: the lanes an experiment may read.
inline std::vector<std::string> CuttingSites(const std::vector<EnzymeEntry>& entries,
                                             const Sequence& molecule, const DigestOptions& digest,
                                             std::mt19937& random) {
    std::vector<std::string> sites;
    for (const EnzymeEntry& entry : entries) {
        if (std::find(sites.begin(), sites.end(), entry.site) == sites.end() &&
            !PlainDigestSites(entry.site, molecule, digest).empty()) {
            sites.push_back(entry.site);
        }
    }
    std::shuffle(sites.begin(), sites.end(), random);
    return sites;
}

inline int64_t Draw(std::mt19937& random, int64_t low, int64_t high) {
    return std::uniform_int_distribution<int64_t>(low, high)(random);
}

inline int64_t Length(const std::string& letters) {
    return static_cast<int64_t>(letters.size());
}

// The letter at 1-based `position`, a turn on or back read on the circle.
inline char LetterAt(const Sequence& molecule, int64_t position) {
    const int64_t n = Length(molecule);
    return molecule[static_cast<std::size_t>(((position - 1) % n + n) % n)];
}

// The mutant's letters with the D bases from x on gone. On a circle a
// deletion may run across the origin; the mutant then starts after it.
inline Sequence WithDeletion(const Sequence& molecule, int64_t x, int64_t d) {
    const int64_t n = Length(molecule);
    const auto from = static_cast<std::size_t>(x - 1);
    if (x + d - 1 <= n) {
        return molecule.substr(0, from) + molecule.substr(from + static_cast<std::size_t>(d));
    }
    const auto kept = static_cast<std::size_t>(x + d - 1 - n);
    return molecule.substr(kept, from - kept);
}

// A stretch of 800..2,500 bases cut from `donor` (another record) put in
// after a random place of `molecule`, reversed and complemented half the
// time, as a transposon or cassette may go in either way round.
inline MadeMutant MadeInsertion(const Sequence& molecule, const Sequence& donor,
                                std::mt19937& random) {
    const int64_t d = Draw(random, kShortestInsert, std::min(kLongestInsert, Length(donor)));
    const int64_t from = Draw(random, 0, Length(donor) - d);
    MadeMutant made{
        .change = {.kind = ChangeKind::Insertion,
                   .place = Draw(random, 1, Length(molecule)),
                   .length = d},
        .insert = donor.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(d))};
    made.orientation =
        random() % 2 == 0 ? InsertOrientation::AsWritten : InsertOrientation::Reversed;
    const std::string goesIn = made.orientation == InsertOrientation::AsWritten
                                   ? made.insert
                                   : PlainOtherStrand(made.insert);
    made.letters = molecule;
    made.letters.insert(static_cast<std::size_t>(made.change.place), goesIn);
    return made;
}

// Whether the letters from 1-based `from` on spell site[first, last).
inline bool Spells(const Sequence& molecule, const std::string& site, std::size_t first,
                   std::size_t last, int64_t from) {
    for (std::size_t i = first; i < last; ++i) {
        if (!SiteLetterAccepts(site[i],
                               LetterAt(molecule, from + static_cast<int64_t>(i - first)))) {
            return false;
        }
    }
    return true;
}

// Whether a deletion of d bases from x fits the molecule with room for the
// k letters of the left flank and the rest of the site on the right: on a
// line both flanks must lie within its ends.
inline bool FitsTheMolecule(int64_t n, bool linear, int64_t x, int64_t d, int64_t k,
                            int64_t siteLength) {
    if (!linear) {
        return n - d >= siteLength;
    }
    return x - k >= 1 && x + d + (siteLength - k) - 1 <= n;
}

// Every deletion (x, d) whose junction spells `site`, for the places x in
// a run of kJunctionPlacesTried from `start`.
inline std::vector<std::pair<int64_t, int64_t>> JunctionDeletions(const Sequence& molecule,
                                                                  const std::string& site,
                                                                  bool linear, int64_t start) {
    const int64_t n = Length(molecule);
    std::vector<std::pair<int64_t, int64_t>> found;
    for (int64_t step = 0; step < std::min(n, kJunctionPlacesTried); ++step) {
        const int64_t x = (start - 1 + step) % n + 1;
        for (std::size_t k = 1; k < site.size(); ++k) {
            // The left flank's last k letters, then the right flank's first.
            if (!Spells(molecule, site, 0, k, x - static_cast<int64_t>(k))) {
                continue;
            }
            for (int64_t d = kShortestDeletion; d <= kLongestDeletion; ++d) {
                if (FitsTheMolecule(n, linear, x, d, static_cast<int64_t>(k), Length(site)) &&
                    Spells(molecule, site, k, site.size(), x + d)) {
                    found.emplace_back(x, d);
                }
            }
        }
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// A deletion whose new junction spells `site`, as a deletion that makes a
// site does (one drawn at random among those near a random place); when
// none is near, any deletion.
inline MadeMutant MadeDeletion(const Sequence& molecule, const std::string& site, bool linear,
                               std::mt19937& random) {
    const int64_t n = Length(molecule);
    const auto junctions = JunctionDeletions(molecule, site, linear, Draw(random, 1, n));
    MadeMutant made{.change = {.kind = ChangeKind::Deletion}};
    if (!junctions.empty()) {
        const auto& [x, d] = junctions[static_cast<std::size_t>(
            Draw(random, 0, static_cast<int64_t>(junctions.size()) - 1))];
        made.change.place = x;
        made.change.length = d;
        made.junctionMakesSite = true;
    } else {
        made.change.length = Draw(random, kShortestDeletion, std::min(kLongestDeletion, n - 1));
        made.change.place = Draw(random, 1, linear ? n - made.change.length + 1 : n);
    }
    made.letters = WithDeletion(molecule, made.change.place, made.change.length);
    return made;
}

// The mutant's digest of `site`, from its own letters, with the loaded
// molecule's topology and strands.
inline std::vector<int64_t> MadeDigest(const std::string& site, const MadeMutant& made,
                                       const DigestOptions& digest) {
    return PlainSizes(PlainDigestSites(site, made.letters, digest), Length(made.letters),
                      digest.linear);
}

// The bands a lane of `site` shows for the mutant, read as the bench reads
// a gel.
inline std::vector<int64_t> MadeGel(const std::string& site, const MadeMutant& made,
                                    const DigestOptions& digest, std::mt19937& random) {
    return SimulatedBands(MadeDigest(site, made, digest), kBenchGel, random);
}

}  // namespace tessaly::testing
