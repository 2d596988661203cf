// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Plain versions of the fast algorithms, written the long way round, for the
// tests to compare against on many random inputs.

#include <algorithm>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/iupac.h"
#include "domain/digest_options.h"
#include "domain/enzyme_entry.h"
#include "domain/region.h"
#include "domain/sequence.h"
#include "domain/size_rule.h"

namespace tessaly::testing {

// Extends the sequence by its first L letters and compares the site letter
// by letter at every start position; a site longer than the sequence finds
// nothing.
// The four digests: circular or linear, one strand or both.
inline constexpr DigestOptions kEveryDigest[] = {
    {}, {.linear = true}, {.bothStrands = true}, {.linear = true, .bothStrands = true}};

// Short sites, palindromes or not, that occur often in short random
// sequences, for builds and digests against the plain models.
inline constexpr const char* kShortSites[] = {"GA", "TC",  "GAT", "CCA", "AC",
                                              "G",  "GGT", "ARC", "TN"};

inline std::vector<int64_t> PlainFindSites(const std::string& site, const Sequence& sequence) {
    std::vector<int64_t> starts;
    const std::size_t n = sequence.size();
    const std::size_t l = site.size();
    if (l == 0 || l > n) {
        return starts;
    }
    const std::string extended = sequence + sequence.substr(0, l);
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t k = 0;
        while (k < l && SiteLetterAccepts(site[k], extended[i + k])) {
            ++k;
        }
        if (k == l) {
            starts.push_back(static_cast<int64_t>(i + 1));
        }
    }
    return starts;
}

// Every current region against every fragment, in that nesting.
inline RegionList PlainIntersect(const RegionList& current, const RegionList& fragments) {
    RegionList result;
    for (const Region& q : current) {
        for (const Region& r : fragments) {
            if (r.First <= q.Last && r.Last >= q.First) {
                result.push_back({std::max(q.First, r.First), std::min(q.Last, r.Last)});
            }
        }
    }
    return result;
}

// The other strand of a sequence of the four bases, read 5' to 3'.
inline Sequence PlainOtherStrand(const Sequence& sequence) {
    Sequence other;
    for (auto letter = sequence.rbegin(); letter != sequence.rend(); ++letter) {
        switch (*letter) {
            case 'A':
                other.push_back('T');
                break;
            case 'C':
                other.push_back('G');
                break;
            case 'G':
                other.push_back('C');
                break;
            default:
                other.push_back('A');
                break;
        }
    }
    return other;
}

// The digest's starts the long way round: the site searched on the given
// strand and, for both strands, on the other strand itself, each match there
// turned into the start of its leftmost base on the given strand; on a
// linear molecule only matches that end by position N. The sequence must
// hold only the four bases.
inline std::vector<int64_t> PlainDigestSites(const std::string& site, const Sequence& sequence,
                                             const DigestOptions& digest) {
    const auto n = static_cast<int64_t>(sequence.size());
    const auto l = static_cast<int64_t>(site.size());
    std::vector<int64_t> starts = PlainFindSites(site, sequence);
    if (digest.bothStrands) {
        for (const int64_t j : PlainFindSites(site, PlainOtherStrand(sequence))) {
            int64_t start = n - j - l + 2;
            if (start < 1) {
                start += n;
            }
            starts.push_back(start);
        }
    }
    if (digest.linear) {
        std::erase_if(starts, [&](int64_t start) { return start + l - 1 > n; });
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
}

// A linear molecule's passing fragments: the ends cut at 1 and N + 1, each
// fragment runs from one cut to the next (the last one stops at N).
inline RegionList PlainLinearFragments(const EnzymeEntry& entry, const Sequence& sequence,
                                       const DigestOptions& digest) {
    const int32_t min = ParseSize(entry.minSize);
    const int32_t max = ParseSize(entry.maxSize);
    const auto n = static_cast<int64_t>(sequence.size());
    std::vector<int64_t> cuts = PlainDigestSites(entry.site, sequence, digest);
    cuts.insert(cuts.begin(), 1);
    cuts.push_back(n + 1);
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    RegionList fragments;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        const int64_t size = cuts[i + 1] - cuts[i];
        if (min < size && size < max) {
            fragments.push_back(
                {static_cast<int32_t>(cuts[i]), static_cast<int32_t>(std::min(cuts[i + 1], n))});
        }
    }
    return fragments;
}

inline RegionList PlainFragments(const EnzymeEntry& entry, const Sequence& sequence,
                                 const DigestOptions& digest = {}) {
    if (digest.linear) {
        return PlainLinearFragments(entry, sequence, digest);
    }
    const int32_t min = ParseSize(entry.minSize);
    const int32_t max = ParseSize(entry.maxSize);
    const auto n = static_cast<int64_t>(sequence.size());
    std::vector<int64_t> p = digest.bothStrands ? PlainDigestSites(entry.site, sequence, digest)
                                                : PlainFindSites(entry.site, sequence);
    RegionList fragments;
    if (p.empty()) {
        return fragments;
    }
    p.push_back(p.front() + n);
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        const int64_t size = p[i + 1] - p[i];
        if (size <= min || size >= max) {
            continue;
        }
        if (p[i + 1] <= n) {
            fragments.push_back({static_cast<int32_t>(p[i]), static_cast<int32_t>(p[i + 1])});
        } else {
            fragments.insert(fragments.begin(), Region{1, static_cast<int32_t>(p[i + 1] - n)});
            fragments.push_back({static_cast<int32_t>(p[i]), static_cast<int32_t>(n)});
        }
    }
    return fragments;
}

inline RegionList PlainBuildRegions(const Sequence& sequence, const ConditionsList& conditions,
                                    const DigestOptions& digest = {}) {
    RegionList current{{1, static_cast<int32_t>(sequence.size())}};
    for (const auto& entry : conditions.entries) {
        if (entry.checked) {
            current = PlainIntersect(current, PlainFragments(entry, sequence, digest));
        }
    }
    return current;
}

// The list with each run of equal neighbours kept once.
inline RegionList Collapsed(RegionList regions) {
    regions.erase(std::unique(regions.begin(), regions.end()), regions.end());
    return regions;
}

// One to `maxEntries` entries with sites drawn from `sites`, about three in
// four checked, and windows from -2 up that keep some fragments and drop
// others.
inline ConditionsList RandomConditions(std::mt19937& random, std::span<const char* const> sites,
                                       std::size_t maxEntries, int maxBound) {
    std::uniform_int_distribution<std::size_t> entryCount(1, maxEntries);
    std::uniform_int_distribution<std::size_t> site(0, sites.size() - 1);
    std::uniform_int_distribution<int> bound(-2, maxBound);
    std::uniform_int_distribution<int> coin(0, 3);
    ConditionsList conditions;
    for (std::size_t i = entryCount(random); i > 0; --i) {
        const int min = bound(random);
        conditions.entries.push_back({"E", sites[site(random)], std::to_string(min),
                                      std::to_string(min + 2 + bound(random) * 3),
                                      coin(random) != 0});
    }
    return conditions;
}

// A random chain: ascending, neighbours may share a boundary, single-position
// regions (repeated too) occur.
inline RegionList RandomChain(std::mt19937& random, int32_t maxPosition, std::size_t regions) {
    std::uniform_int_distribution<int32_t> position(1, maxPosition);
    std::vector<int32_t> ends(2 * regions);
    for (auto& end : ends) {
        end = position(random);
    }
    std::sort(ends.begin(), ends.end());
    RegionList chain;
    for (std::size_t i = 0; i < regions; ++i) {
        chain.push_back({ends[2 * i], ends[2 * i + 1]});
    }
    return chain;
}

inline Sequence RandomBases(std::mt19937& random, std::size_t length) {
    static constexpr char kBases[] = "ACGT";
    std::uniform_int_distribution<int> base(0, 3);
    Sequence sequence(length, 'A');
    for (auto& letter : sequence) {
        letter = kBases[base(random)];
    }
    return sequence;
}

// Bases as genomes hold them between their random stretches: runs of one
// base, short tandem repeats, and a motif repeated with a few bases changed,
// where a site may match at every turn of the repeat and a word read there
// names the same sites again and again. Pieces of each kind, the first one
// at position 1 as often as any other place.
inline Sequence RepetitiveBases(std::mt19937& random, std::size_t length) {
    static constexpr char kBases[] = "ACGT";
    std::uniform_int_distribution<int> base(0, 3);
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_int_distribution<std::size_t> motifLength(1, 7);
    std::uniform_int_distribution<std::size_t> pieceLength(5, 400);
    std::uniform_int_distribution<int> change(0, 49);
    Sequence sequence;
    while (sequence.size() < length) {
        const int pieceKind = kind(random);
        const std::size_t piece = std::min(pieceLength(random), length - sequence.size());
        std::string motif(pieceKind == 1 ? 1 : motifLength(random), 'A');
        for (char& letter : motif) {
            letter = kBases[base(random)];
        }
        for (std::size_t i = 0; i < piece; ++i) {
            const bool changed = pieceKind == 0 || (pieceKind == 3 && change(random) == 0);
            sequence.push_back(changed ? kBases[base(random)] : motif[i % motif.size()]);
        }
    }
    return sequence;
}

// The motif repeated to `length` bases.
inline Sequence RepeatedMotif(std::string_view motif, std::size_t length) {
    Sequence sequence(length, 'A');
    for (std::size_t i = 0; i < length; ++i) {
        sequence[i] = motif[i % motif.size()];
    }
    return sequence;
}

// A site that matches the sequence from 0-based `from` on (round the
// circle), with some letters widened to IUPAC codes and now and then a
// letter that matches nothing.
inline std::string SiteFrom(std::mt19937& random, const Sequence& sequence, std::size_t length,
                            std::size_t from) {
    static constexpr char kCodes[] = "ACGTBDHKMNRSVWYacgtUZ";
    std::uniform_int_distribution<int> choice(0, 99);
    std::uniform_int_distribution<std::size_t> code(0, sizeof(kCodes) - 2);
    std::string site;
    for (std::size_t k = 0; k < length; ++k) {
        const int roll = choice(random);
        if (sequence.empty() || roll < 20) {
            site.push_back(kCodes[code(random)]);
        } else if (roll < 35) {
            site.push_back('N');
        } else {
            site.push_back(sequence[(from + k) % sequence.size()]);
        }
    }
    return site;
}

// Such a site from a random place.
inline std::string RandomSite(std::mt19937& random, const Sequence& sequence, std::size_t length) {
    std::uniform_int_distribution<std::size_t> start(0, sequence.empty() ? 0 : sequence.size() - 1);
    return SiteFrom(random, sequence, length, start(random));
}

// The codes that accept the base besides the base itself.
inline std::string_view CodesAccepting(char base) {
    switch (base) {
        case 'A':
            return "DHMNRVW";
        case 'C':
            return "BHMNSVY";
        case 'G':
            return "BDKNRSV";
        default:
            return "BDHKNWY";
    }
}

// A site that occurs in the sequence from 0-based `from` on (round the
// circle), a share of its letters, drawn for each site, widened to codes
// that still accept the base there: some sites nearly exact, some mostly
// codes, so that every word shape and place is taken, the word beginning
// before the site's first letter too.
inline std::string OccurringSite(std::mt19937& random, const Sequence& sequence, std::size_t length,
                                 std::size_t from) {
    std::uniform_int_distribution<int> share(0, 60);
    std::uniform_int_distribution<int> roll(0, 99);
    const int widened = share(random);
    std::string site;
    for (std::size_t k = 0; k < length; ++k) {
        const char base = sequence[(from + k) % sequence.size()];
        if (roll(random) < widened) {
            const std::string_view codes = CodesAccepting(base);
            std::uniform_int_distribution<std::size_t> code(0, codes.size() - 1);
            site.push_back(codes[code(random)]);
        } else {
            site.push_back(base);
        }
    }
    return site;
}

// Such sites from the places where a search is most easily wrong: positions
// 1 and 2, and the last bases, whose sites run across the origin; and from
// a few places anywhere.
inline std::vector<std::string> SitesAtTheEnds(std::mt19937& random, const Sequence& sequence,
                                               std::size_t longest) {
    std::uniform_int_distribution<std::size_t> length(1, longest);
    std::uniform_int_distribution<std::size_t> anywhere(0, sequence.size() - 1);
    const std::size_t n = sequence.size();
    std::vector<std::size_t> places{0, 1, 2, n - 1, n - 2, n - 5};
    for (int k = 0; k < 4; ++k) {
        places.push_back(anywhere(random));
    }
    std::vector<std::string> sites;
    for (const std::size_t from : places) {
        if (from < n) {
            sites.push_back(OccurringSite(random, sequence, length(random), from));
        }
    }
    return sites;
}

// A sequence of `length` letters 'A' with the given letters at the given
// 1-based positions.
inline Sequence MarkedSequence(std::size_t length, const std::vector<std::pair<int, char>>& marks) {
    Sequence sequence(length, 'A');
    for (const auto& [position, letter] : marks) {
        sequence[static_cast<std::size_t>(position - 1)] = letter;
    }
    return sequence;
}

// Whether fragments explain bands, by trying every way of giving each
// fragment to a band (or, for one shorter than the smallest, to none) and
// asking that every band then holds one.
inline bool PlainFragmentsExplainBands(const std::vector<int64_t>& fragments,
                                       const std::vector<int64_t>& bands,
                                       int32_t toleranceMillipercent, int64_t smallest) {
    const auto holds = [&](int64_t band, int64_t fragment) {
        const int64_t off = band > fragment ? band - fragment : fragment - band;
        return off * 100'000 <= int64_t{toleranceMillipercent} * fragment;
    };
    std::vector<std::size_t> choice(fragments.size(), 0);  // bands.size() means none
    while (true) {
        std::vector<bool> held(bands.size(), false);
        bool fits = true;
        for (std::size_t i = 0; i < fragments.size() && fits; ++i) {
            if (choice[i] == bands.size()) {
                fits = fragments[i] < smallest;
            } else {
                fits = holds(bands[choice[i]], fragments[i]);
                held[choice[i]] = true;
            }
        }
        if (fits && std::find(held.begin(), held.end(), false) == held.end()) {
            return true;
        }
        std::size_t i = 0;
        while (i < choice.size() && ++choice[i] > bands.size()) {
            choice[i++] = 0;
        }
        if (i == choice.size()) {
            return false;
        }
    }
}

}  // namespace tessaly::testing
