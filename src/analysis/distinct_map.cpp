// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/distinct_map.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <tuple>
#include <vector>

#include "analysis/meet_sweep.h"
#include "analysis/passing_fragments.h"
#include "analysis/site_finder.h"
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

// Takes jobs one after another, by a counter the threads share, so that
// the heavy sites spread themselves; adds each to the thread's own sweep.
// Stops, setting `emptied`, at a job that lets no fragment through, since
// the map is then empty, and as soon as another thread has.
void SweepJobs(const Sequence& sequence, const BaseBitmaps* bitmaps, const DigestOptions& digest,
               const std::vector<EntryJob>& jobs, std::atomic<std::size_t>& next, MeetSweep& sweep,
               std::atomic<bool>& emptied) {
    const int32_t n = SequenceLength(sequence);
    PositionTable positions;
    for (std::size_t i = next++; i < jobs.size() && !emptied.load(); i = next++) {
        FindSites(jobs[i].site, sequence, bitmaps, positions, digest);
        bool passes = false;
        sweep.Add(
            [&](auto visit) {
                ForEachPassingFragment(positions, n, jobs[i].window, [&](const Region& fragment) {
                    passes = true;
                    visit(fragment);
                });
            },
            jobs[i].twice);
        if (!passes) {
            emptied.store(true);
        }
    }
}

// Sweeps the jobs on two threads where there are two cores, each into its
// own sweep, and merges the two; the sweep does not depend on the order in
// which it sees the entries.
MeetSweep SweepAll(const Sequence& sequence, const DigestOptions& digest,
                   const std::vector<EntryJob>& jobs, std::atomic<bool>& emptied) {
    const int32_t n = SequenceLength(sequence);
    const auto bitmaps = BitmapsForSearches(sequence, jobs.size(), digest);
    const BaseBitmaps* planes = bitmaps ? &*bitmaps : nullptr;
    std::atomic<std::size_t> next = 0;
    MeetSweep sweep(n);
    std::future<MeetSweep> other;
    if (jobs.size() >= 2 && std::thread::hardware_concurrency() >= 2) {
        try {
            other = std::async(std::launch::async, [&] {
                MeetSweep second(n);
                SweepJobs(sequence, planes, digest, jobs, next, second, emptied);
                return second;
            });
        } catch (const std::system_error&) {
            // No thread to be had: this one does it all.
        }
    }
    SweepJobs(sequence, planes, digest, jobs, next, sweep, emptied);
    if (other.valid()) {
        sweep.Merge(other.get());
    }
    return sweep;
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
    RegionList regions;
    regions.reserve(static_cast<std::size_t>(count));
    sweep.ForEachRegion([&](const Region& region) { regions.push_back(region); });
    return regions;
}

}  // namespace tessaly
