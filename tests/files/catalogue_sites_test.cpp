// SPDX-License-Identifier: GPL-3.0-or-later
// Every site of the REBASE catalogue searched on both strands, and the
// whole catalogue in one pass, against the plain search of each strand.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/site_finder.h"
#include "analysis/site_tables.h"
#include "files/enzyme_list_file.h"
#include "files/sequence_loader.h"
#include "support/oracles.h"

namespace tessaly {
namespace {

std::vector<int64_t> DigestStarts(const std::string& site, const Sequence& sequence,
                                  const DigestOptions& digest, const BaseBitmaps* bitmaps) {
    // Entry 0 of the table is not a start; the Count() starts follow it, and whatever comes after
    // them is left out too.
    PositionTable table;
    FindSites(site, sequence, bitmaps, table, digest);
    return {table.entries.begin() + 1, table.entries.begin() + 1 + table.Count()};
}

TEST(CatalogueSitesTest, EveryCatalogueSiteOnBothStrandsIsTheUnionOfItsTwoSearches) {
    ConditionsList catalogue;
    ReadEnzymeList(TESSALY_EXAMPLES_DIR "/PATTERNS/REBASE.TXT", catalogue);
    // A catalogue read only in part would let the loop below pass with little checked.
    ASSERT_GT(catalogue.entries.size(), 1000u);
    // A fixed seed gives the same bases on every run, so a failure can be repeated.
    std::mt19937 random(5);
    const Sequence sequence = testing::RandomBases(random, 20000);
    const auto bitmaps = BaseBitmaps::Build(sequence);
    ASSERT_TRUE(bitmaps.has_value());
    std::size_t notPalindromes = 0;
    for (const EnzymeEntry& entry : catalogue.entries) {
        const std::string& site = entry.site;
        // A site equal to its reverse complement is found at the same places on both strands, so
        // it says little about joining the two searches. The count proves at the end that more
        // than a quarter of the sites are of the other kind.
        notPalindromes += ReverseComplement(site) != site ? 1 : 0;
        for (const DigestOptions digest : {DigestOptions{.bothStrands = true},
                                           DigestOptions{.linear = true, .bothStrands = true}}) {
            const auto expected = testing::PlainDigestSites(site, sequence, digest);
            // The search has one path without bitmaps and one with them; both must give the plain
            // search's starts in the same order.
            ASSERT_EQ(DigestStarts(site, sequence, digest, nullptr), expected) << site;
            ASSERT_EQ(DigestStarts(site, sequence, digest, &*bitmaps), expected) << site;
        }
    }
    EXPECT_GT(notPalindromes, catalogue.entries.size() / 4);
}

ConditionsList Rebase() {
    ConditionsList catalogue;
    ReadEnzymeList(TESSALY_EXAMPLES_DIR "/PATTERNS/REBASE.TXT", catalogue);
    return catalogue;
}

// The views point into the strings of the catalogue, which must outlive them and stay unchanged.
// Callers therefore keep the catalogue in a variable of their own and never pass a temporary.
std::vector<std::string_view> SitesOf(const ConditionsList& catalogue) {
    std::vector<std::string_view> sites;
    for (const EnzymeEntry& entry : catalogue.entries) {
        sites.push_back(entry.site);
    }
    return sites;
}

TEST(CatalogueSitesTest, TheWholeCatalogueInOnePassIsEverySitesPlainSearch) {
    const ConditionsList catalogue = Rebase();
    const std::vector<std::string_view> sites = SitesOf(catalogue);
    std::mt19937 random(1065);
    const Sequence sequence = testing::RandomBases(random, 6000);
    // The pass whole and split between two threads, and in batches of a
    // few sites each.
    const SiteSearchPlan plans[] = {{.onePass = true, .threads = 2, .startsPerBatch = 1u << 20},
                                    {.onePass = true, .threads = 1, .startsPerBatch = 50}};
    for (const DigestOptions& digest : testing::kEveryDigest) {
        for (const SiteSearchPlan& plan : plans) {
            const std::vector<PositionTable> tables = FindSiteTables(sites, sequence, digest, plan);
            // The tables come back in the order of the sites, so index s names the same enzyme in
            // the tables, the views and the catalogue.
            for (std::size_t s = 0; s < sites.size(); ++s) {
                const auto& entries = tables[s].entries;
                ASSERT_EQ(std::vector<int64_t>(entries.begin() + 1,
                                               entries.begin() + 1 + tables[s].Count()),
                          testing::PlainDigestSites(catalogue.entries[s].site, sequence, digest))
                    << sites[s] << ", both strands " << digest.bothStrands << ", linear "
                    << digest.linear << ", threads " << plan.threads;
            }
        }
    }
}

// The record turned so that it begins `turn` bases further on.
Sequence Turned(const Sequence& sequence, std::size_t turn) {
    // A turn of 2 makes GTAAC of ACGTA. The turn may not exceed the length, or substr throws.
    return sequence.substr(turn) + sequence.substr(0, turn);
}

// The record with a stretch of it repeated in tandem, as microsatellites
// and duplications stand in real genomes.
Sequence WithTandemRepeat(const Sequence& sequence, std::size_t at, std::size_t unit,
                          std::size_t copies) {
    Sequence repeated;
    for (std::size_t c = 0; c < copies; ++c) {
        repeated += sequence.substr(at, unit);
    }
    // The rest begins again at `at`, so the original stretch follows its copies: 60 copies of 2
    // bases lengthen the record by 120 and leave 61 in a row.
    return sequence.substr(0, at) + repeated + sequence.substr(at);
}

// The starts of a site in each of the four digests, from one plain search
// of each strand.
std::vector<std::vector<int64_t>> PlainStartsOfEveryDigest(const std::string& site,
                                                           const Sequence& sequence,
                                                           const Sequence& otherStrand) {
    const auto n = static_cast<int64_t>(sequence.size());
    const auto l = static_cast<int64_t>(site.size());
    const std::vector<int64_t> given = testing::PlainFindSites(site, sequence);
    std::vector<int64_t> both = given;
    for (const int64_t j : testing::PlainFindSites(site, otherStrand)) {
        // Start j on the other strand is turned into the start on the given one, both counted from
        // 1. With n = 10 and l = 4, j = 1 covers given bases 10 down to 7 and gives 7. An
        // occurrence across the origin comes out below 1: j = 9 gives -1, which becomes 9.
        const int64_t start = n - j - l + 2;
        both.push_back(start < 1 ? start + n : start);
    }
    // A palindrome gives the same start from both strands. unique removes only neighbours, so the
    // starts must be sorted first.
    std::sort(both.begin(), both.end());
    both.erase(std::unique(both.begin(), both.end()), both.end());
    const auto onTheLine = [&](std::vector<int64_t> starts) {
        // On a linear molecule a site must end by base n: with n = 10 and l = 4, start 7 stays and
        // start 8 goes. The starts are passed by value, so the circular lists remain whole for the
        // result.
        std::erase_if(starts, [&](int64_t start) { return start + l - 1 > n; });
        return starts;
    };
    return {given, onTheLine(given), both, onTheLine(both)};  // as kEveryDigest
}

TEST(CatalogueSitesTest, RealRecordsGiveEverySitesPlainStartsWhereverTheyBegin) {
    const ConditionsList catalogue = Rebase();
    const std::vector<std::string_view> sites = SitesOf(catalogue);
    std::mt19937 random(32);
    for (const char* name : {"PBAD30.SEQ", "PPCP1.SEQ"}) {
        Sequence record;
        NullProgressSink progress;
        LoadSequence(std::string(TESSALY_EXAMPLES_DIR "/SEQ/") + name, record, progress);
        // The repeats below copy bases up to 1300 of the record, so a shorter one would not give
        // the intended molecules.
        ASSERT_GE(record.size(), 2000u) << name;
        // Turned so that real sites' occurrences begin at positions 1 and 2
        // and run across the origin, wherever the turn puts them; and with
        // repeats of a few bases and of a whole site-bearing stretch.
        const std::size_t n = record.size();
        std::vector<std::size_t> turns;
        for (const std::string_view site : {"GAATTC", "TTTAAA", "GCNNNNNNNGC"}) {
            const std::vector<int64_t> starts = testing::PlainFindSites(std::string(site), record);
            ASSERT_FALSE(starts.empty()) << site << " in " << name;
            // The plain search counts from 1, while a turn is an offset from 0.
            const auto start = static_cast<std::size_t>(starts.front() - 1);
            for (const std::size_t back :
                 {n, n - 1, std::size_t{3}}) {  // to positions 1, 2 and N - 2
                // A turn of start + back puts the site at offset n - back. So n gives position 1,
                // n - 1 gives position 2, and 3 gives position N - 2, where a site of six bases
                // has three before the origin and three after it.
                turns.push_back((start + back) % n);
            }
        }
        std::uniform_int_distribution<std::size_t> anywhere(0, n - 1);
        // Four random turns add origins that were not chosen to fit a site.
        for (int k = 0; k < 4; ++k) {
            turns.push_back(anywhere(random));
        }
        std::vector<std::pair<std::string, Sequence>> molecules{
            {"with a repeat of 2 bases", WithTandemRepeat(record, 500, 2, 60)},
            {"with a repeat of 300 bases", WithTandemRepeat(record, 1000, 300, 4)}};
        for (const std::size_t turn : turns) {
            molecules.emplace_back("turned " + std::to_string(turn), Turned(record, turn));
        }
        for (const auto& [how, sequence] : molecules) {
            const Sequence otherStrand = testing::PlainOtherStrand(sequence);
            std::vector<std::vector<std::vector<int64_t>>> plain;
            for (const std::string_view site : sites) {
                // Each strand is searched once per site and molecule, and the four digests are
                // derived from that, which spares repeating the slow plain search for every
                // digest.
                plain.push_back(PlainStartsOfEveryDigest(std::string(site), sequence, otherStrand));
            }
            // Index d picks both the digest and the column of the plain starts, so the order of
            // kEveryDigest and that of the returned lists must stay the same.
            for (std::size_t d = 0; d < std::size(testing::kEveryDigest); ++d) {
                const DigestOptions& digest = testing::kEveryDigest[d];
                const SiteSearchPlan plan = PlanSiteSearch(sites, sequence, digest);
                // The plan is the one the planner picks for this input, not one written by hand.
                // If it chose otherwise, the comparison below would no longer exercise the single
                // pass.
                ASSERT_TRUE(plan.onePass);
                const std::vector<PositionTable> tables =
                    FindSiteTables(sites, sequence, digest, plan);
                for (std::size_t s = 0; s < sites.size(); ++s) {
                    const auto& entries = tables[s].entries;
                    ASSERT_EQ(std::vector<int64_t>(entries.begin() + 1,
                                                   entries.begin() + 1 + tables[s].Count()),
                              plain[s][d])
                        << sites[s] << " on " << name << " " << how << ", both strands "
                        << digest.bothStrands << ", linear " << digest.linear;
                }
            }
        }
    }
}

}  // namespace
}  // namespace tessaly
