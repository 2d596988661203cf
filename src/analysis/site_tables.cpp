// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/site_tables.h"

#include <atomic>
#include <map>
#include <optional>
#include <string>

#include "analysis/passing_fragments.h"
#include "analysis/set_scan.h"
#include "analysis/site_word_index.h"
#include "analysis/site_words.h"
#include "analysis/start_writers.h"
#include "analysis/two_threads.h"

namespace tessaly {

namespace {

// The sites of the list that are alike, searched once: the site, its
// reverse complement when the digest reads both strands and it differs,
// and the places in the list it stands at.
struct Unit {
    std::string site;
    std::optional<std::string> complement;
    std::vector<std::size_t> places;
    bool served;  // by the word index, and so is its complement, its mirror image
};

std::vector<Unit> UnitsOf(const std::vector<std::string_view>& sites, const DigestOptions& digest) {
    std::vector<Unit> units;
    std::map<std::string_view, std::size_t> known;
    for (std::size_t i = 0; i < sites.size(); ++i) {
        const auto [at, added] = known.try_emplace(sites[i], units.size());
        if (added) {
            Unit unit{std::string(sites[i]), std::nullopt, {}, SiteWordIndex::Serves(sites[i])};
            if (digest.bothStrands) {
                std::string complement = ReverseComplement(sites[i]);
                if (complement != unit.site) {
                    unit.complement = std::move(complement);
                }
            }
            units.push_back(std::move(unit));
        }
        units[at->second].places.push_back(i);
    }
    return units;
}

bool SuitsOnePass(const Unit& unit) {
    return unit.served;
}

// Sites too common for the word index, tested 64 starts at a time.
bool SuitsSetScan(const Unit& unit) {
    return !unit.site.empty() && unit.site.size() <= SiteWordIndex::kLongestSite &&
           !SuitsOnePass(unit);
}

std::size_t SearchesOf(const Unit& unit) {
    return unit.complement ? 2 : 1;
}

// How many starts the site has on random bases.
double ExpectedStarts(std::string_view site, std::size_t n) {
    return ShareOfStarts(site) * static_cast<double>(n);
}

double ExpectedStarts(const Unit& unit, std::size_t n) {
    return ExpectedStarts(unit.site, n) * static_cast<double>(SearchesOf(unit));
}

// Everything one search of the list shares between its threads.
class ListSearch {
  public:
    ListSearch(const std::vector<std::string_view>& sites, const Sequence& sequence,
               const DigestOptions& digest, const SiteSearchPlan& plan, const SiteTableVisit& visit)
        : sequence_(sequence),
          digest_(digest),
          plan_(plan),
          visit_(visit),
          units_(UnitsOf(sites, digest)) {}

    void Run() {
        std::vector<const Unit*> onePass;
        std::vector<const Unit*> inSets;
        std::vector<const Unit*> oneByOne;
        if (plan_.onePass) {
            text_ = SiteWordIndex::TextIfReads(sequence_);
        }
        for (const Unit& unit : units_) {
            if (text_ && SuitsOnePass(unit)) {
                onePass.push_back(&unit);
            } else if (text_ && SuitsSetScan(unit)) {
                inSets.push_back(&unit);
            } else {
                oneByOne.push_back(&unit);
            }
        }
        // Each common site reads the sequence whole, a thread at a time, so
        // that its starts need not be joined from two parts; the commonest
        // first, so that the threads end together. They go first: the word
        // batch's tables, made next, then take the memory theirs held.
        std::stable_sort(inSets.begin(), inSets.end(), [&](const Unit* a, const Unit* b) {
            return ExpectedStarts(*a, sequence_.size()) > ExpectedStarts(*b, sequence_.size());
        });
        SearchEach(inSets, [&](std::string_view site, PositionTable& table) {
            table.entries.assign(1, 0);
            FindInSets(*text_, 0, static_cast<int64_t>(sequence_.size()), site, table.entries);
            CloseTable(sequence_, table);
        });
        SearchInBatches(onePass, plan_.startsPerBatch);
        const auto bitmaps = BitmapsForSearches(sequence_, oneByOne.size(), digest_);
        SearchEach(oneByOne, [&](std::string_view site, PositionTable& table) {
            FindSites(site, sequence_, bitmaps ? &*bitmaps : nullptr, table);
        });
    }

  private:
    // The units in batches of about `limit` starts, each batch found and
    // handed over before the next.
    void SearchInBatches(const std::vector<const Unit*>& units, std::size_t limit) {
        for (std::size_t from = 0; from < units.size() && !stop_.load();) {
            std::size_t to = from;
            double starts = 0;
            // At most two searches a unit, and an index names at most
            // kMostSites sites.
            while (to < units.size() && to - from < SiteWordIndex::kMostSites / 2) {
                const double more = ExpectedStarts(*units[to], sequence_.size());
                if (to > from && starts + more > static_cast<double>(limit)) {
                    break;
                }
                starts += more;
                ++to;
            }
            SearchBatch({units.begin() + static_cast<std::ptrdiff_t>(from),
                         units.begin() + static_cast<std::ptrdiff_t>(to)});
            from = to;
        }
    }

    // The batch's sites in one pass over their words, then their tables
    // handed over, the threads taking units in turn.
    void SearchBatch(const std::vector<const Unit*>& batch) {
        std::map<std::string_view, std::size_t> slots;
        std::vector<std::string_view> searched;
        const auto slotOf = [&](std::string_view text) {
            const auto [at, added] = slots.try_emplace(text, searched.size());
            if (added) {
                searched.push_back(text);
            }
            return at->second;
        };
        for (const Unit* unit : batch) {
            slotOf(unit->site);
            if (unit->complement) {
                slotOf(*unit->complement);
            }
        }
        // A table only its own unit reads is moved out rather than copied.
        std::vector<int> readers(searched.size(), 0);
        for (const Unit* unit : batch) {
            ++readers[slots.at(unit->site)];
            if (unit->complement) {
                ++readers[slots.at(*unit->complement)];
            }
        }
        std::vector<PositionTable> found(searched.size());
        const SiteWordIndex index(searched);
        const auto n = static_cast<int64_t>(sequence_.size());
        FindInParts(searched, found, index.WordPositions(n),
                    [&](int64_t from, int64_t to, const std::vector<std::vector<int64_t>*>& lists) {
                        index.FindBetween(*text_, n, from, to, lists);
                    });
        std::atomic<std::size_t> next = 0;
        OnThreads(plan_.threads, stop_, [&](unsigned thread) {
            PositionTable table;
            for (std::size_t u = next++; u < batch.size() && !stop_.load(); u = next++) {
                const Unit& unit = *batch[u];
                const std::size_t slot = slots.at(unit.site);
                if (readers[slot] == 1) {
                    table = std::move(found[slot]);
                } else {
                    table = found[slot];
                }
                const PositionTable* complement =
                    unit.complement ? &found[slots.at(*unit.complement)] : nullptr;
                ReadAsDigest(unit.site, sequence_, complement, table, digest_);
                Hand(thread, unit, table);
            }
        });
    }

    // The starts of every search, the pass over positions 0..positions split
    // between the threads, the later part's starts appended after the
    // earlier's; findPart(from, to, lists) appends a part's.
    template <typename FindPart>
    void FindInParts(const std::vector<std::string_view>& searched,
                     std::vector<PositionTable>& found, int64_t positions,
                     const FindPart& findPart) const {
        const int64_t split = plan_.threads >= 2 ? positions / 2 : positions;
        // Room for the whole of each table, so that the later part's starts
        // join the earlier's where they lie.
        std::vector<std::vector<int64_t>*> earlier;
        for (std::size_t s = 0; s < found.size(); ++s) {
            found[s].entries.reserve(RoomForStarts(ExpectedStarts(searched[s], sequence_.size())) +
                                     2);
            earlier.push_back(&found[s].entries);
        }
        std::vector<std::vector<int64_t>> laterStarts(found.size());
        std::vector<std::vector<int64_t>*> later;
        later.reserve(laterStarts.size());
        const double laterShare = static_cast<double>(positions - split) /
                                  static_cast<double>(std::max<int64_t>(positions, 1));
        for (std::size_t s = 0; s < found.size(); ++s) {
            laterStarts[s].reserve(
                RoomForStarts(laterShare * ExpectedStarts(searched[s], sequence_.size())));
            later.push_back(&laterStarts[s]);
        }
        std::atomic<bool> failed = false;
        const bool apart = OnThreads(plan_.threads, failed, [&](unsigned thread) {
            if (thread == 0) {
                findPart(0, split, earlier);
            } else {
                findPart(split, positions, later);
            }
        });
        if (!apart && split < positions) {
            findPart(split, positions, later);
        }
        // The joins copy as many starts as the later part found: the
        // threads take tables in turn.
        std::atomic<std::size_t> next = 0;
        OnThreads(plan_.threads, failed, [&](unsigned) {
            for (std::size_t s = next++; s < found.size(); s = next++) {
                earlier[s]->insert(earlier[s]->end(), laterStarts[s].begin(), laterStarts[s].end());
                std::vector<int64_t>().swap(laterStarts[s]);
                CloseTable(sequence_, found[s]);
            }
        });
    }

    // Each unit searched apart, the threads taking units in turn:
    // search(site, table) gives a site's closed table on the circle.
    template <typename Search>
    void SearchEach(const std::vector<const Unit*>& units, const Search& search) {
        std::atomic<std::size_t> next = 0;
        OnThreads(plan_.threads, stop_, [&](unsigned thread) {
            PositionTable table;
            PositionTable complement;
            for (std::size_t u = next++; u < units.size() && !stop_.load(); u = next++) {
                const Unit& unit = *units[u];
                search(unit.site, table);
                if (unit.complement) {
                    search(*unit.complement, complement);
                }
                ReadAsDigest(unit.site, sequence_, unit.complement ? &complement : nullptr, table,
                             digest_);
                Hand(thread, unit, table);
            }
        });
    }

    void Hand(unsigned thread, const Unit& unit, const PositionTable& table) {
        for (std::size_t place : unit.places) {
            if (stop_.load() || !visit_(thread, place, table)) {
                stop_.store(true);
                return;
            }
        }
    }

    const Sequence& sequence_;
    const DigestOptions& digest_;
    const SiteSearchPlan& plan_;
    const SiteTableVisit& visit_;
    std::vector<Unit> units_;
    std::optional<BaseSetText> text_;  // the sequence as the one pass reads it
    std::atomic<bool> stop_ = false;
};

}  // namespace

SiteSearchPlan PlanSiteSearch(const std::vector<std::string_view>& sites, const Sequence& sequence,
                              const DigestOptions& digest) {
    std::size_t suited = 0;
    for (const Unit& unit : UnitsOf(sites, digest)) {
        suited += SuitsOnePass(unit) ? SearchesOf(unit) : 0;
    }
    return {.onePass = suited >= kSitesWorthOnePass && SiteWordIndex::Reads(sequence),
            .threads = sequence.size() >= kBasesWorthTwoThreads ? ThreadsToUse() : 1u,
            .startsPerBatch = SiteSearchPlan{}.startsPerBatch};
}

void ForEachSiteTable(const std::vector<std::string_view>& sites, const Sequence& sequence,
                      const DigestOptions& digest, const SiteSearchPlan& plan,
                      const SiteTableVisit& visit) {
    ListSearch(sites, sequence, digest, plan, visit).Run();
}

std::vector<PositionTable> FindSiteTables(const std::vector<std::string_view>& sites,
                                          const Sequence& sequence, const DigestOptions& digest,
                                          const SiteSearchPlan& plan) {
    std::vector<PositionTable> tables(sites.size());
    ForEachSiteTable(sites, sequence, digest, plan,
                     [&](unsigned, std::size_t site, const PositionTable& table) {
                         tables[site] = table;
                         return true;
                     });
    return tables;
}

}  // namespace tessaly
