// SPDX-License-Identifier: GPL-3.0-or-later
// The one-pass search of many sites against the letter-by-letter search.

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/site_tables.h"
#include "analysis/site_word_index.h"
#include "analysis/site_words.h"
#include "analysis/two_threads.h"
#include "support/oracles.h"

namespace tessaly {
namespace {

// The table the digest's plain search fills: count, starts, closing entry.
std::vector<int64_t> PlainDigestTable(const std::string& site, const Sequence& sequence,
                                      const DigestOptions& digest) {
    // The digest options decide here which starts count, so both strands and linear sequences are
    // covered. The closing entry is added the same way for all digests, linear ones included.
    const std::vector<int64_t> starts = testing::PlainDigestSites(site, sequence, digest);
    std::vector<int64_t> table{static_cast<int64_t>(starts.size())};
    table.insert(table.end(), starts.begin(), starts.end());
    if (!starts.empty()) {
        table.push_back(starts.front() + static_cast<int64_t>(sequence.size()));
    }
    return table;
}

// Random sites of every length the one pass takes, a few beyond it, and
// some alike, so that every path of the list search is taken.
std::vector<std::string> RandomSites(std::mt19937& random, const Sequence& sequence,
                                     std::size_t count) {
    // Lengths run up to four past the longest the index takes, so some sites must go the other way
    // within the same list.
    std::uniform_int_distribution<std::size_t> length(1, SiteWordIndex::kLongestSite + 4);
    std::vector<std::string> sites;
    for (std::size_t s = 0; s < count; ++s) {
        sites.push_back(testing::RandomSite(random, sequence, length(random)));
    }
    // The list comes back with count + 2 sites. A duplicate must get a full table of its own, and
    // a reverse complement names the same places read from the other strand. The count must be at
    // least 1, since front() needs an element; with 1, sites[1] is the copy just added.
    sites.push_back(sites.front());
    sites.push_back(ReverseComplement(sites[1]));
    return sites;
}

std::vector<std::vector<int64_t>> StartsInOnePass(const std::vector<std::string>& sites,
                                                  const Sequence& sequence, int64_t split) {
    // Served sites keep their order, so the n-th list returned belongs to the n-th site that
    // Serves accepts. Callers rely on this when they step through the result with a counter of
    // their own. The views point into sites, which must outlive the index.
    std::vector<std::string_view> served;
    for (const std::string& site : sites) {
        if (SiteWordIndex::Serves(site)) {
            served.push_back(site);
        }
    }
    const SiteWordIndex index(served);
    const BaseSetText text = index.TextFor(sequence);
    const auto n = static_cast<int64_t>(sequence.size());
    std::vector<std::vector<int64_t>> starts(served.size());
    std::vector<std::vector<int64_t>*> lists;
    // Pointers to the elements stay valid because starts got its full size above and does not grow
    // afterwards.
    for (auto& list : starts) {
        lists.push_back(&list);
    }
    // In two parts, the later appended after the earlier, as two threads
    // share the pass.
    split = std::min(split, index.WordPositions(n));
    // The split has been cut down to the number of word positions, so a split of 0 leaves the
    // first part empty and one past the end leaves the second part empty. The later part must run
    // second: its starts are appended, and the result is compared in the order of the plain
    // search.
    index.FindBetween(text, n, 0, split, lists);
    index.FindBetween(text, n, split, index.WordPositions(n), lists);
    return starts;
}

// The sequence with the given bases written from 0-based `at` on, round
// the circle.
Sequence Planted(Sequence sequence, std::string_view bases, std::size_t at) {
    for (std::size_t k = 0; k < bases.size(); ++k) {
        // The remainder carries the writing over the origin: twelve bases at 1995 in a sequence of
        // 2000 fill 1995 to 1999 and then 0 to 6. The sequence is taken by value, so the caller's
        // copy stays as it was.
        sequence[(at + k) % sequence.size()] = bases[k];
    }
    return sequence;
}

Sequence Planted(std::size_t length, std::string_view bases, std::size_t at) {
    // A fixed seed gives the same background for the same length, so two cases that differ in the
    // place differ in nothing else.
    std::mt19937 random(2000);
    return Planted(testing::RandomBases(random, length), bases, at);
}

// Sites whose most selective word begins before their first letter, so
// that an occurrence at position 1 or 2 is named by a word read before the
// origin, each on a sequence where it occurs there: the fuzzer's finding
// and occurrences written into random bases; and sites near the origin
// whose word lies within them.
struct SeamCase {
    Sequence sequence;
    std::string site;
};

std::vector<SeamCase> SeamCases() {
    // The places are 0-based while the tables count from 1, so a motif written at 0 is an
    // occurrence at position 1. In the case NNNNNNGAATTC the six free letters reach back over the
    // origin, so with GAATTC at 0 the site starts at 1995. In the last case GAATTC ends the
    // sequence, GGAATC begins it, and NNN covers the GGA between.
    return {
        {testing::RepeatedMotif("TCGT", 1811), "TCBBBBBTTBBBBBBBBBBBBBBB"},
        {Planted(2000, "TTGGATTTTTTC", 0), "TTDKHDTTTTTY"},
        {Planted(2000, "TTGGATTTTTTC", 1), "TTDKHDTTTTTY"},
        {Planted(2000, "TTTCTATTTGAT", 0), "TTTYTDTTTKWT"},
        {Planted(2000, "TTTCTATTTGAT", 1), "TTTYTDTTTKWT"},
        {Planted(2000, "GAATTC", 0), "NNNNNNGAATTC"},
        {Planted(2000, "GAATTCGGAATC", 1994), "GAATTCNNNATC"},  // across the origin
    };
}

TEST(SiteWordIndexTest, FindsWhatTheLetterByLetterSearchFinds) {
    std::mt19937 random(24);
    std::uniform_int_distribution<std::size_t> length(SiteWordIndex::kShortestSequence, 5000);
    for (int round = 0; round < 60; ++round) {
        const Sequence sequence = testing::RandomBases(random, length(random));
        const std::vector<std::string> sites = RandomSites(random, sequence, 40);
        // The range goes 40 past the sequence length, so now and then one part gets all the work
        // and the other none.
        std::uniform_int_distribution<int64_t> split(0, static_cast<int64_t>(sequence.size()) + 40);
        const auto starts = StartsInOnePass(sites, sequence, split(random));
        std::size_t served = 0;
        for (const std::string& site : sites) {
            if (SiteWordIndex::Serves(site)) {
                // The counter moves on for served sites alone, in step with the lists of
                // StartsInOnePass. Counting the others too would compare a site with the starts of
                // another.
                ASSERT_EQ(starts[served++], testing::PlainFindSites(site, sequence))
                    << "site " << site << " on " << sequence.size() << " bases";
            }
        }
    }
}

// Each site the index serves, searched in two parts split at each of the
// places given, against the letter-by-letter search.
void ExpectThePlainStartsInOnePass(const std::vector<std::string>& sites, const Sequence& sequence,
                                   const std::vector<int64_t>& splits) {
    // An ASSERT that fails in a helper leaves the helper alone and the calling test goes on, so
    // nothing after a call may depend on its success. Sites the index does not serve are passed
    // over without any check.
    for (const int64_t split : splits) {
        const auto starts = StartsInOnePass(sites, sequence, split);
        std::size_t served = 0;
        for (const std::string& site : sites) {
            if (SiteWordIndex::Serves(site)) {
                ASSERT_EQ(starts[served++], testing::PlainFindSites(site, sequence))
                    << "site " << site << " on " << sequence.size() << " bases "
                    << sequence.substr(0, 40) << "..., split at " << split;
            }
        }
    }
}

TEST(SiteWordIndexTest, RepeatsAndTheEndsOfTheSequenceGiveThePlainStarts) {
    std::mt19937 random(32);
    std::uniform_int_distribution<std::size_t> length(SiteWordIndex::kShortestSequence, 5000);
    for (int round = 0; round < 80; ++round) {
        // One round in four takes plain random bases, the other three repeats, where words recur
        // and many places have to be verified.
        const Sequence sequence = round % 4 == 0 ? testing::RandomBases(random, length(random))
                                                 : testing::RepetitiveBases(random, length(random));
        std::vector<std::string> sites = RandomSites(random, sequence, 40);
        for (int ends = 0; ends < 4; ++ends) {
            for (std::string& site :
                 testing::SitesAtTheEnds(random, sequence, SiteWordIndex::kLongestSite)) {
                // SitesAtTheEnds returns a temporary that lives until the loop ends, and its
                // strings are moved out rather than copied.
                sites.push_back(std::move(site));
            }
        }
        const auto n = static_cast<int64_t>(sequence.size());
        std::uniform_int_distribution<int64_t> split(0, n + 40);
        // Split 0 leaves the first part empty, 1 gives it a single word position, and n + 40 gives
        // it everything, so both limits are met in each round besides a random place.
        ExpectThePlainStartsInOnePass(sites, sequence, {0, 1, split(random), n + 40});
    }
}

TEST(SiteWordIndexTest, SitesWhoseWordBeginsBeforeThemAreFoundAtPositionsOneAndTwo) {
    for (const SeamCase& c : SeamCases()) {
        // Without this check an unserved site would be dropped by StartsInOnePass, skipped by the
        // comparison as well, and the test would pass having tried nothing.
        ASSERT_TRUE(SiteWordIndex::Serves(c.site)) << c.site;
        // Guards the cases themselves: a site with no occurrence would make empty lists agree and
        // prove nothing about the origin.
        ASSERT_FALSE(testing::PlainFindSites(c.site, c.sequence).empty()) << c.site;
        const auto n = static_cast<int64_t>(c.sequence.size());
        // The splits 0, 1 and 2 put the border between the two parts right where the occurrences
        // near the origin are found, so one lost or reported twice there would show.
        ExpectThePlainStartsInOnePass({c.site, ReverseComplement(c.site)}, c.sequence,
                                      {0, 1, 2, n / 2, n + 40});
    }
}

TEST(SiteWordsTest, TheMostSelectivePlaceIsTheFirstOfTheFewestWordsTriedPlaceByPlace) {
    std::mt19937 random(8);
    std::uniform_int_distribution<std::size_t> length(1, 40);
    const Sequence sequence = testing::RepetitiveBases(random, 3000);
    for (int round = 0; round < 2000; ++round) {
        const std::string site = round % 2 == 0
                                     ? testing::RandomSite(random, sequence, length(random))
                                     : testing::SitesAtTheEnds(random, sequence, 40).front();
        // Both shapes are tried on the same site, as the best place for letters in a row need not
        // be the best for letters across a gap.
        for (const WordShape& shape : {kBasesInARow, kBasesAcrossAGap}) {
            // Each place the word may lie, nearest after the first letter,
            // then nearest before it, counting the words its letters accept.
            std::vector<int32_t> places;
            for (int32_t offset = 0; offset < static_cast<int32_t>(site.size()); ++offset) {
                places.push_back(offset);
            }
            // A word beginning before the site must still reach its first letter, so the offsets
            // end at 1 - Span(). The loop goes outward from -1 because the order settles ties.
            for (int32_t offset = -1; offset > -shape.Span(); --offset) {
                places.push_back(offset);
            }
            // The largest value as a start, so that the first place is taken whatever its count.
            WordPlace plain{0, UINT64_MAX};
            for (const int32_t offset : places) {
                uint64_t words = 1;
                for (std::size_t k = 0; k < shape.letters; ++k) {
                    // The number of words a place admits is the product of the bases each of its
                    // letters accepts. A letter for one base leaves it unchanged, R doubles it and
                    // N makes it four times as large, so R next to N admits 8 pairs.
                    words *= static_cast<uint64_t>(
                        std::popcount(LetterBases(site, offset + shape.offsets[k])));
                }
                // Strictly fewer, so of equal places the one tried first stays. Changing this to
                // <= would keep the last and no longer agree on the offset.
                if (words < plain.words) {
                    plain = {offset, words};
                }
            }
            const WordPlace found = MostSelectivePlace(site, shape);
            ASSERT_EQ(found.offset, plain.offset) << site;
            ASSERT_EQ(found.words, plain.words) << site;
        }
    }
}

TEST(SiteWordIndexTest, LooksUpTheWordsOfFewSitesWherePresentAndOfACatalogueEverywhere) {
    std::mt19937 random(600);
    const Sequence sequence = testing::RepetitiveBases(random, 6000);
    std::vector<std::string> catalogue;
    for (int s = 0; s < 600; ++s) {
        // Six plain bases have 4096 possible words, so 600 random ones are a large share of them,
        // while the short list below asks for very few.
        catalogue.push_back(testing::RandomBases(random, 6));
    }
    const std::vector<std::string> few{catalogue[0], catalogue[1], "TCBBBBBTTBBBBBBBBBBBBBBB"};
    // The same check runs for a list of three and one of 600, and the flag says which way of
    // looking up is expected for each.
    for (const auto& [sites, wherePresent] : {std::pair{few, true}, std::pair{catalogue, false}}) {
        const std::vector<std::string_view> views(sites.begin(), sites.end());
        // Pins the choice the index makes for itself. The comparison of starts that follows could
        // not tell the two ways apart, because they must find the same.
        EXPECT_EQ(SiteWordIndex(views).LooksUpWordsInARowWherePresent(), wherePresent);
        ExpectThePlainStartsInOnePass(sites, sequence, {0, 3001});
    }
}

TEST(SiteWordIndexTest, ServesSelectiveSitesOfTheFourBasesUpToItsLongest) {
    struct Case {
        std::string_view site;
        bool served;
    };
    // RGCY accepts 2 x 1 x 1 x 2 = 4 of the 256 words of four bases and is served; CNNR accepts 1
    // x 4 x 4 x 2 = 32 and is not. The two long GAATTC repeats differ by one letter, 32 against
    // 33, and mark the limit of length.
    const Case cases[] = {{"GAATTC", true},
                          {"GCNNNNNNNGC", true},  // across the gap
                          {"RGCY", true},         // one start in 64
                          {"CNNR", false},        // one in 32
                          {"C", false},
                          {"", false},
                          {"GAATTCGAATTCGAATTCGAATTCGAATTCGA", true},
                          {"GAATTCGAATTCGAATTCGAATTCGAATTCGAA", false},  // 33 letters
                          {"GNNNNNNNNNNNNNNCNNNNNNNNNNNNNNA", false}};   // no word narrows it
    for (const Case& c : cases) {
        EXPECT_EQ(SiteWordIndex::Serves(c.site), c.served) << c.site;
    }
    // One base below the limit is refused and the limit itself accepted, so the bound is
    // inclusive.
    EXPECT_FALSE(SiteWordIndex::Reads(Sequence(SiteWordIndex::kShortestSequence - 1, 'A')));
    EXPECT_TRUE(SiteWordIndex::Reads(Sequence(SiteWordIndex::kShortestSequence, 'A')));
    Sequence withN(5000, 'A');
    // A single N in the middle is enough to refuse the whole sequence.
    withN[2500] = 'N';
    EXPECT_FALSE(SiteWordIndex::Reads(withN));
}

TEST(SiteTablesTest, EveryPlanGivesTheDigestsTablesOfThePlainSearch) {
    std::mt19937 random(2026);
    // The plans may differ in speed but not in tables. 2^30 starts are far more than sequences of
    // a few thousand bases can yield here, while a limit of 1 forces as many batches as possible.
    const SiteSearchPlan plans[] = {
        {.onePass = true, .threads = 1, .startsPerBatch = std::size_t{1} << 30},
        {.onePass = true, .threads = 2, .startsPerBatch = std::size_t{1} << 30},
        {.onePass = true, .threads = 2, .startsPerBatch = 1},  // a batch a site
        {.onePass = false, .threads = 2, .startsPerBatch = 0}};
    const std::vector<SeamCase> known = SeamCases();
    // Rounds 0 to 7 use random bases, 8 to 23 repeats, and from 24 on one known case each. The
    // length worked out below goes unused in the known cases, which bring their own sequence.
    for (std::size_t round = 0; round < 24 + known.size(); ++round) {
        // Random bases, then bases in repeats with sites from the ends, then
        // the known cases, each among sites of its own sequence.
        const bool repeats = round >= 8;
        const std::size_t length = repeats ? 1024 + 150 * (round - 8) : 1024 + 700 * round;
        Sequence sequence = round >= 24 ? known[round - 24].sequence
                            : repeats   ? testing::RepetitiveBases(random, length)
                                        : testing::RandomBases(random, length);
        std::vector<std::string> sites = RandomSites(random, sequence, 30);
        // Sites of up to 40 letters are longer than the index takes, so lists in the one pass also
        // hold sites that must be searched apart and still come back in their own place.
        for (int ends = 0; repeats && ends < 3; ++ends) {
            for (std::string& site : testing::SitesAtTheEnds(random, sequence, 40)) {
                sites.push_back(std::move(site));
            }
        }
        if (round >= 24) {
            sites.push_back(known[round - 24].site);
        }
        const bool withN = round == 6 || round == 7;
        if (withN) {
            // Read one by one, wherever the N lies: among the letters read
            // sixteen at a time, or among the last few. A site's N takes the
            // sequence's N, as no set of bases could.
            const std::size_t at = round == 7 ? 100 : sequence.size() - 1;
            // Written after the random sites were drawn but before the views and the expected
            // tables are made, so both sides of the comparison see the same changed sequence. The
            // added site is the three bases before the N and the N itself.
            sequence[at] = 'N';
            sites.push_back(sequence.substr(at - 3, 3) + "N");
        }
        // Made after the last push_back. Growing the vector later could move the strings, and the
        // views would be left pointing at freed memory.
        const std::vector<std::string_view> views(sites.begin(), sites.end());
        for (const DigestOptions& digest : testing::kEveryDigest) {
            // The plain search reads the four bases alone; with an N, the
            // one-by-one search stands for it.
            std::vector<std::vector<int64_t>> expected;
            for (const std::string& site : sites) {
                PositionTable table;
                // Filled for every site, though it is used just in the rounds with an N, where
                // PlainDigestTable cannot be asked.
                FindSites(site, sequence, nullptr, table, digest);
                expected.push_back(withN ? table.entries
                                         : PlainDigestTable(site, sequence, digest));
            }
            for (const SiteSearchPlan& plan : plans) {
                const std::vector<PositionTable> tables =
                    FindSiteTables(views, sequence, digest, plan);
                ASSERT_EQ(tables.size(), sites.size());
                for (std::size_t s = 0; s < sites.size(); ++s) {
                    // Tables must come back in the order of the sites, however the plan groups
                    // them or shares them between threads.
                    ASSERT_EQ(tables[s].entries, expected[s])
                        << "site " << sites[s] << " on " << sequence.size()
                        << " bases, both strands " << digest.bothStrands << ", linear "
                        << digest.linear << ", threads " << plan.threads;
                    ASSERT_EQ(tables[s].linear, digest.linear);
                }
            }
        }
    }
}

TEST(SiteTablesTest, AVisitThatSaysStopEndsTheSearchAndAThrowReachesTheCaller) {
    std::mt19937 random(7);
    const Sequence sequence = testing::RandomBases(random, 20000);
    std::vector<std::string> sites;
    for (int s = 0; s < 200; ++s) {
        sites.push_back(testing::RandomSite(random, sequence, 8));
    }
    const std::vector<std::string_view> views(sites.begin(), sites.end());
    for (const bool onePass : {true, false}) {
        // Small batches and two threads, so that there is still much work ahead when the visitor
        // says stop and when it throws.
        const SiteSearchPlan plan{.onePass = onePass, .threads = 2, .startsPerBatch = 4};
        // Atomic because both threads may call the visitor at once.
        std::atomic<int> visits = 0;
        ForEachSiteTable(views, sequence, {}, plan,
                         [&](unsigned, std::size_t, const PositionTable&) { return ++visits < 3; });
        // The third visit returns false. The other thread may have entered one more visit by then,
        // which makes 4 the most allowed, out of 200 sites.
        EXPECT_LE(visits.load(), 4) << "one pass " << onePass;
        EXPECT_THROW(
            ForEachSiteTable(views, sequence, {}, plan,
                             [&](unsigned thread, std::size_t, const PositionTable&) -> bool {
                                 // An exception that left a std::thread's function would end the
                                 // program, so the search has to carry it to the calling thread
                                 // with its type intact. The return type is spelled out because a
                                 // body that just throws would be deduced as void.
                                 throw std::runtime_error("thread " + std::to_string(thread));
                             }),
            std::runtime_error);
    }
}

TEST(SiteTablesTest, AnOccurrenceAtAnyPlaceIsCountedWhenACatalogueIsSearchedInOnePass) {
    // A site among a hundred others, so that the list's own plan takes the
    // one pass, written at each position near both ends in turn.
    std::mt19937 random(100);
    std::vector<std::string> sites{"TTDKHDTTTTTY"};
    const Sequence bases = testing::RandomBases(random, 2000);
    for (int s = 0; s < 100; ++s) {
        sites.push_back(testing::RandomSite(random, bases, 10));
    }
    const std::vector<std::string_view> views(sites.begin(), sites.end());
    // Twelve letters at 1988 end exactly on the last of 2000 bases, 1987 leaves one base after
    // them, and 1989 sends the final letter over the origin to position 1. The place 1000 is the
    // plain case, far from both ends.
    for (const std::size_t at : {0, 1, 2, 3, 1000, 1987, 1988, 1989, 1995, 1999}) {
        // Written into the untouched bases each time, so no occurrence is left over from the place
        // before.
        const Sequence sequence = Planted(bases, "TTGGATTTTTTC", at);
        for (const DigestOptions& digest : testing::kEveryDigest) {
            const SiteSearchPlan plan = PlanSiteSearch(views, sequence, digest);
            // If the planner ever stopped choosing the one pass for these 101 sites, the test
            // would still compare tables but no longer cover what it is for, so it fails here
            // instead.
            ASSERT_TRUE(plan.onePass);
            const std::vector<PositionTable> tables = FindSiteTables(views, sequence, digest, plan);
            for (std::size_t s = 0; s < sites.size(); ++s) {
                ASSERT_EQ(tables[s].entries, PlainDigestTable(sites[s], sequence, digest))
                    << "site " << sites[s] << " written at " << at + 1 << ", both strands "
                    << digest.bothStrands << ", linear " << digest.linear;
            }
        }
    }
}

TEST(SiteTablesTest, TheOnePassIsPlannedForManySitesOnTheFourBasesOnly) {
    std::mt19937 random(3);
    const Sequence sequence = testing::RandomBases(random, 5000);
    std::vector<std::string> sites;
    // Exactly as many sites as the threshold asks for. The fixed GAATTC at the end keeps every
    // site selective enough, whatever letters the random half has.
    for (std::size_t s = 0; s < kSitesWorthOnePass; ++s) {
        sites.push_back(testing::RandomSite(random, sequence, 6) + "GAATTC");
    }
    std::vector<std::string_view> views(sites.begin(), sites.end());
    EXPECT_TRUE(PlanSiteSearch(views, sequence, {}).onePass);
    // One site fewer falls below the threshold, so the limit is tested from both sides.
    views.pop_back();
    EXPECT_FALSE(PlanSiteSearch(views, sequence, {}).onePass);
    Sequence withN = sequence;
    withN[10] = 'N';
    // The removed site is put back so that the number is sufficient again and the N alone can
    // account for the refusal.
    views.push_back(sites.back());
    EXPECT_FALSE(PlanSiteSearch(views, withN, {}).onePass);
    // A short sequence is searched on one thread, a long one on as many as
    // the machine gives.
    EXPECT_EQ(PlanSiteSearch(views, sequence, {}).threads, 1u);
    // Exactly the length from which a second thread is worth its cost. The expected number is
    // asked of ThreadsToUse, so the test also holds on a machine that offers a single thread.
    const Sequence longer = testing::RandomBases(random, kBasesWorthTwoThreads);
    EXPECT_EQ(PlanSiteSearch(views, longer, {}).threads, ThreadsToUse());
}

}  // namespace
}  // namespace tessaly
