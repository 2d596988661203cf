// SPDX-License-Identifier: GPL-3.0-or-later
// How locating holds on mutants made as a lab makes them: in each sample
// plasmid, a stretch of another sample put in either way round (searched
// with its letters unknown, and known), and deletions whose new junction
// makes a site of the first lane's entry. The user's loop: one lane of a
// common enzyme that cuts the plasmid, then two lanes the next-digest
// ranking picks from the commercial catalogue, one after another, each read
// off a simulated gel (3 % sizing error, merged bands, short ones lost) and
// located again. Prints, per kind, the share of experiments answered, the
// share with the true place among the candidates and the median candidate
// length after one lane and after three, against their targets. A
// measurement: the exit status is 0 whatever it finds.
// Usage: locate_made_mutants EXAMPLES_FOLDER [TRIALS]

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "analysis/change_locator.h"
#include "analysis/next_digest.h"
#include "files/enzyme_list_file.h"
#include "support/made_mutants.h"
#include "support/oracles.h"
#include "support/sample_records.h"

namespace {

using namespace tessaly;
using testing::MadeMutant;
using testing::SampleRecord;

constexpr std::size_t kLanes = 3;

enum class Kind { UnknownInsert, KnownInsert, JunctionDeletion };
constexpr Kind kKinds[] = {Kind::UnknownInsert, Kind::KnownInsert, Kind::JunctionDeletion};

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::UnknownInsert:
            return "insert, letters unknown";
        case Kind::KnownInsert:
            return "insert, letters known";
        default:
            return "deletion, junction makes a site";
    }
}

// The target for the median candidate length after three lanes, in percent
// of the molecule: a known insert pins its place down more.
double MedianTarget(Kind kind) {
    return kind == Kind::KnownInsert ? 3.0 : 10.0;
}

struct Catalogues {
    ConditionsList common;
    ConditionsList commercial;
};

// What one experiment's candidates say after some lanes.
struct Answer {
    bool answered = false;
    bool holds = false;
    double share = 0.0;  // the candidates' length, percent of the molecule
};

struct Tally {
    std::vector<Answer> afterOne;
    std::vector<Answer> afterAll;
    int junctionsNotFound = 0;
};

int64_t Length(const RegionList& regions) {
    int64_t total = 0;
    for (const Region& region : regions) {
        total += int64_t{region.Last} - region.First + 1;
    }
    return total;
}

Answer AnswerOf(const RegionList& candidates, int64_t place, int64_t n) {
    return {
        .answered = !candidates.empty(),
        .holds = std::any_of(candidates.begin(), candidates.end(),
                             [&](const Region& r) { return r.First <= place && place <= r.Last; }),
        .share = 100.0 * static_cast<double>(Length(candidates)) / static_cast<double>(n)};
}

// A common enzyme's site that cuts the molecule, drawn at random.
std::string CuttingCommonSite(const ConditionsList& common, const SampleRecord& molecule,
                              std::mt19937& random) {
    std::vector<std::string> sites;
    for (const EnzymeEntry& entry : common.entries) {
        if (!testing::PlainDigestSites(entry.site, molecule.letters, molecule.digest).empty()) {
            sites.push_back(entry.site);
        }
    }
    return sites[random() % sites.size()];
}

MadeMutant Made(Kind kind, const SampleRecord& molecule, const SampleRecord& donor,
                const std::string& firstSite, std::mt19937& random) {
    if (kind == Kind::JunctionDeletion) {
        return testing::MadeDeletion(molecule.letters, firstSite, molecule.digest.linear, random);
    }
    return testing::MadeInsertion(molecule.letters, donor.letters, random);
}

ChangeSearch SearchFor(Kind kind, const MadeMutant& made) {
    return kind == Kind::KnownInsert ? ChangeSearch::InsertOf(made.insert) : ChangeSearch{};
}

// The site of the entry the ranking puts first for the candidates, none
// when no entry narrows them (or there are none to narrow).
std::optional<std::string> RankedSite(const SampleRecord& molecule,
                                      const ConditionsList& commercial,
                                      const RegionList& candidates,
                                      const ChangeToNarrow& narrowing) {
    const auto next = RankNextDigests(molecule.letters, commercial.entries, candidates,
                                      molecule.digest, {}, 1, narrowing);
    if (next.empty()) {
        return std::nullopt;
    }
    return commercial.entries[next.front().entryIndex].site;
}

// One experiment: the first lane, then the ranked ones, each read and
// located again.
void OneExperiment(Kind kind, const SampleRecord& molecule, const SampleRecord& donor,
                   const Catalogues& catalogues, std::mt19937& random, Tally& tally) {
    const auto n = static_cast<int64_t>(molecule.letters.size());
    std::string site = CuttingCommonSite(catalogues.common, molecule, random);
    const MadeMutant made = Made(kind, molecule, donor, site, random);
    tally.junctionsNotFound += kind == Kind::JunctionDeletion && !made.junctionMakesSite ? 1 : 0;
    const ChangeSearch search = SearchFor(kind, made);
    std::vector<ReadLane> lanes;
    RegionList candidates{{1, static_cast<int32_t>(n)}};
    ChangeToNarrow narrowing{.search = search};
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
        if (lane > 0) {
            const std::optional<std::string> ranked =
                RankedSite(molecule, catalogues.commercial, candidates, narrowing);
            if (!ranked) {
                break;
            }
            site = *ranked;
        }
        std::vector<int64_t> bands = testing::MadeGel(site, made, molecule.digest, random);
        if (!bands.empty()) {
            lanes.push_back({site, std::move(bands)});
            const LocatedChange located =
                LocateChange(molecule.letters, lanes, molecule.digest, {}, search);
            candidates = located.candidates;
            narrowing = NarrowingOf(search, lanes, located);
        }
        if (lane == 0) {
            tally.afterOne.push_back(AnswerOf(candidates, made.change.place, n));
        }
    }
    tally.afterAll.push_back(AnswerOf(candidates, made.change.place, n));
}

double Percent(const std::vector<Answer>& answers, bool Answer::*what) {
    const auto count = std::count_if(answers.begin(), answers.end(),
                                     [&](const Answer& answer) { return answer.*what; });
    return answers.empty()
               ? 0.0
               : 100.0 * static_cast<double>(count) / static_cast<double>(answers.size());
}

// The median share over the experiments answered, none when none was.
std::optional<double> MedianShare(const std::vector<Answer>& answers) {
    std::vector<double> shares;
    for (const Answer& answer : answers) {
        if (answer.answered) {
            shares.push_back(answer.share);
        }
    }
    std::sort(shares.begin(), shares.end());
    return shares.empty() ? std::nullopt : std::optional(shares[shares.size() / 2]);
}

std::string MedianText(const std::vector<Answer>& answers) {
    const std::optional<double> median = MedianShare(answers);
    if (!median) {
        return "-";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.2f %%", *median);
    return text;
}

// The targets the kind misses after three lanes, as a line, or none.
std::string Missed(Kind kind, const Tally& tally) {
    std::string missed;
    const auto add = [&](bool miss, const std::string& what) {
        if (miss) {
            missed += (missed.empty() ? "" : "; ") + what;
        }
    };
    add(Percent(tally.afterAll, &Answer::answered) < 100.0, "not every experiment answered");
    add(Percent(tally.afterAll, &Answer::holds) < 100.0, "the true place not always inside");
    const std::optional<double> median = MedianShare(tally.afterAll);
    add(!median, "no experiment answered to take the median of");
    add(median && *median > MedianTarget(kind), "the median above its target");
    return missed;
}

void PrintRow(Kind kind, const Tally& tally) {
    std::printf(
        "| %s | %zu | %.1f %% | %.1f %% | %s | %.1f %% | %.1f %% | %s | "
        "100 %%, 100 %%, at most %.0f %% |\n",
        KindName(kind), tally.afterAll.size(), Percent(tally.afterOne, &Answer::answered),
        Percent(tally.afterOne, &Answer::holds), MedianText(tally.afterOne).c_str(),
        Percent(tally.afterAll, &Answer::answered), Percent(tally.afterAll, &Answer::holds),
        MedianText(tally.afterAll).c_str(), MedianTarget(kind));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: locate_made_mutants EXAMPLES_FOLDER [TRIALS]\n", stderr);
        return 2;
    }
    const std::string examples = argv[1];
    const int trials = argc > 2 ? std::stoi(argv[2]) : 25;
    Catalogues catalogues;
    ReadEnzymeList(examples + "/PATTERNS/COMMON.TXT", catalogues.common);
    ReadEnzymeList(examples + "/PATTERNS/COMMERCIAL.TXT", catalogues.commercial);
    const std::vector<SampleRecord> plasmids = testing::SamplePlasmids(examples);
    std::mt19937 random(2027);
    std::printf("%d experiments of each kind in each of %zu plasmids:", trials, plasmids.size());
    for (const SampleRecord& plasmid : plasmids) {
        std::printf(" %s (%zu bases)", plasmid.name.c_str(), plasmid.letters.size());
    }
    std::puts(".\nMedians over the experiments answered.\n");
    std::puts(
        "| change | experiments | answered, 1 lane | true place inside | median candidates | "
        "answered, 3 lanes | true place inside | median candidates | targets after 3 lanes |");
    std::puts("|---|---|---|---|---|---|---|---|---|");
    std::vector<std::string> verdicts;
    for (const Kind kind : kKinds) {
        Tally tally;
        for (std::size_t p = 0; p < plasmids.size(); ++p) {
            for (int trial = 0; trial < trials; ++trial) {
                const SampleRecord& donor =
                    plasmids[(p + 1 + random() % (plasmids.size() - 1)) % plasmids.size()];
                OneExperiment(kind, plasmids[p], donor, catalogues, random, tally);
            }
        }
        PrintRow(kind, tally);
        const std::string missed = Missed(kind, tally);
        verdicts.push_back(std::string(KindName(kind)) + ": " +
                           (missed.empty() ? "every target met" : "MISSED: " + missed) +
                           (tally.junctionsNotFound > 0
                                ? " (" + std::to_string(tally.junctionsNotFound) +
                                      " deletions found no junction making the site)"
                                : ""));
    }
    std::puts("");
    for (const std::string& verdict : verdicts) {
        std::puts(verdict.c_str());
    }
    return 0;
}
