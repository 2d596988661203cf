// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/distinct_map.h"

#include <algorithm>
#include <atomic>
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

// How far ahead of the fragment it sweeps a thread asks for the sweep's
// memory of a cut.
constexpr std::size_t kCutsAhead = 16;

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
    std::vector<MeetSweep> sweeps;
    for (unsigned thread = 0; thread < std::max(plan.threads, 1u); ++thread) {
        sweeps.emplace_back(n);
    }
    ForEachSiteTable(sites, sequence, digest, plan,
                     [&](unsigned thread, std::size_t job, const PositionTable& positions) {
                         bool passes = false;
                         MeetSweep& sweep = sweeps[thread];
                         const std::vector<int64_t>& cuts = positions.entries;
                         std::size_t ahead = 1 + kCutsAhead;
                         sweep.Add(
                             [&](auto visit) {
                                 ForEachPassingFragment(positions, n, jobs[job].window,
                                                        [&](const Region& fragment) {
                                                            if (ahead < cuts.size()) {
                                                                sweep.Prefetch(cuts[ahead++]);
                                                            }
                                                            passes = true;
                                                            visit(fragment);
                                                        });
                             },
                             jobs[job].twice);
                         if (!passes) {
                             emptied.store(true);
                         }
                         return passes;
                     });
    for (std::size_t other = 1; other < sweeps.size(); ++other) {
        sweeps.front().Merge(sweeps[other]);
    }
    return std::move(sweeps.front());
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
    // map of 5 Mb peaked about 10 MB higher).
    GiveBackFreedMemory();
    RegionList regions;
    regions.reserve(static_cast<std::size_t>(count));
    sweep.ForEachRegion([&](const Region& region) { regions.push_back(region); });
    return regions;
}

}  // namespace tessaly
