// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/distinct_map.h"

#include <algorithm>
#include <atomic>
#include <span>
#include <string_view>
#include <tuple>
#include <vector>

#include "analysis/freed_memory.h"
#include "analysis/meet_sweep.h"
#include "analysis/passing_fragments.h"
#include "analysis/site_tables.h"
#include "domain/error.h"

namespace tessaly {

namespace {

// The checked entries of one site and window: isoschizomers are common,
// and entries alike give one search. Beyond the second, copies add nothing
// to the distinct map; the second makes each of their cuts shared.
struct EntryJob {
    std::string_view site;
    SizeWindow window;
    bool twice = false;
};

// The jobs of the checked entries, each site and window once. Every window
// is read first, in list order, so that a bad entry fails the build as the
// written build would, wherever the sweep would have stopped.
std::vector<EntryJob> JobsOf(const ConditionsList& conditions) {
    std::vector<EntryJob> jobs;
    for (const EnzymeEntry& entry : conditions.entries) {
        if (entry.checked) {
            jobs.push_back({entry.site, ReadSizeWindow(entry)});
        }
    }
    const auto key = [](const EntryJob& job) {
        return std::tuple(job.site, job.window.min, job.window.max);
    };
    std::sort(jobs.begin(), jobs.end(),
              [&](const EntryJob& a, const EntryJob& b) { return key(a) < key(b); });
    std::vector<EntryJob> alike;
    for (const EntryJob& job : jobs) {
        if (!alike.empty() && key(alike.back()) == key(job)) {
            alike.back().twice = true;
        } else {
            alike.push_back(job);
        }
    }
    return alike;
}

// One thread's entries' passing fragments, gathered until there are enough
// to sweep together, a stretch of positions at a time. An entry that cuts
// about once a cache line of the sweep or more often is swept at once: its
// fragments go through the sweep's memory in order anyway.
class GatheredSweep {
  public:
    explicit GatheredSweep(int32_t n) : sweep_(n), n_(n), gathers_(n >= kShortestGatheredSweep) {
        // An entry gathered adds fewer fragments than one a line, and one
        // for the closing fragment's split: the room never grows.
        if (gathers_) {
            fragments_.reserve(kFragmentsSweptTogether +
                               static_cast<std::size_t>(n / kPositionsALine) + 2);
        }
    }

    // Takes the entry's passing fragments; returns whether any passes.
    bool Add(const PositionTable& positions, const EntryJob& job) {
        bool passes = false;
        if (!gathers_ || positions.Count() >= n_ / kPositionsALine) {
            sweep_.Add(
                [&](auto visit) {
                    ForEachPassingFragment(positions, n_, job.window, [&](const Region& fragment) {
                        passes = true;
                        visit(fragment);
                    });
                },
                job.twice);
            return passes;
        }
        const std::size_t from = fragments_.size();
        ForEachPassingFragment(positions, n_, job.window,
                               [&](const Region& fragment) { fragments_.push_back(fragment); });
        passes = fragments_.size() > from;
        runs_.push_back({from, fragments_.size(), job.twice});
        if (fragments_.size() >= kFragmentsSweptTogether) {
            Sweep();
        }
        return passes;
    }

    // Sweeps what is gathered; returns the sweep once nothing is left.
    MeetSweep& Swept() {
        Sweep();
        return sweep_;
    }

  private:
    // Positions a line of the sweep's memory holds.
    static constexpr int32_t kPositionsALine = 64;
    // About 1 MB of fragments a thread, held beside the map's memory: each
    // line of the sweep's memory is then read once for several of them.
    static constexpr std::size_t kFragmentsSweptTogether = std::size_t{1} << 17;
    // A sweep of fewer positions (a byte each) stays in the nearer caches,
    // where each entry's fragments may as well be swept at once: gathering
    // them would only cost the room.
    static constexpr int32_t kShortestGatheredSweep = int32_t{1} << 19;

    struct Run {
        std::size_t from;
        std::size_t to;
        bool twice;
    };

    void Sweep() {
        std::vector<MeetSweep::FragmentRun> runs;
        runs.reserve(runs_.size());
        for (const Run& run : runs_) {
            runs.push_back({std::span(fragments_).subspan(run.from, run.to - run.from), run.twice});
        }
        sweep_.AddTogether(runs);
        fragments_.clear();
        runs_.clear();
    }

    MeetSweep sweep_;
    int32_t n_;
    bool gathers_;
    std::vector<Region> fragments_;
    std::vector<Run> runs_;
};

// Sweeps every job's passing fragments, each thread into a sweep of its own,
// and merges the two; the sweep does not depend on the order in which it
// sees the entries. Stops, setting `emptied`, at a job that lets no
// fragment through, since the map is then empty.
MeetSweep SweepAll(const Sequence& sequence, const DigestOptions& digest,
                   const std::vector<EntryJob>& jobs, std::atomic<bool>& emptied) {
    const int32_t n = SequenceLength(sequence);
    std::vector<std::string_view> sites;
    sites.reserve(jobs.size());
    for (const EntryJob& job : jobs) {
        sites.push_back(job.site);
    }
    const SiteSearchPlan plan = PlanSiteSearch(sites, sequence, digest);
    std::vector<GatheredSweep> sweeps;
    for (unsigned thread = 0; thread < std::max(plan.threads, 1u); ++thread) {
        sweeps.emplace_back(n);
    }
    ForEachSiteTable(sites, sequence, digest, plan,
                     [&](unsigned thread, std::size_t job, const PositionTable& positions) {
                         const bool passes = sweeps[thread].Add(positions, jobs[job]);
                         if (!passes) {
                             emptied.store(true);
                         }
                         return passes;
                     });
    MeetSweep& swept = sweeps.front().Swept();
    for (std::size_t other = 1; other < sweeps.size(); ++other) {
        swept.Merge(sweeps[other].Swept());
    }
    return std::move(swept);
}

}  // namespace

RegionList BuildDistinctMap(const Sequence& sequence, const ConditionsList& conditions,
                            const MapOptions& options) {
    const std::vector<EntryJob> jobs = JobsOf(conditions);
    if (jobs.empty()) {
        return {{1, SequenceLength(sequence)}};
    }
    std::atomic<bool> emptied = false;
    const MeetSweep sweep = SweepAll(sequence, options.digest, jobs, emptied);
    if (emptied.load()) {
        return {};
    }
    const uint64_t count = sweep.CountRegions();
    if (count * sizeof(Region) + sweep.Bytes() > options.memoryBudget) {
        throw Error("Out of memory");
    }
    // The search's tables, freed in every size from both threads, would
    // otherwise stay with the process beneath the regions (a whole-catalogue
    // map of 5 Mb peaked about 10 MB higher). A short sequence's are small,
    // and the regions may as well reuse them.
    if (sequence.size() >= kBasesWorthTwoThreads) {
        GiveBackFreedMemory();
    }
    RegionList regions;
    regions.reserve(static_cast<std::size_t>(count));
    sweep.ForEachRegion([&](const Region& region) { regions.push_back(region); });
    return regions;
}

}  // namespace tessaly
