// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tessaly {

// How a gel's bands are read: how far a band's size may lie from the size
// of a fragment it holds, and the smallest fragment the gel shows at all.
struct BandReading {
    // |band - fragment| <= tolerance x fragment, in thousandths of a percent
    // (agarose gels size bands to about 5 to 10 %).
    int32_t toleranceMillipercent = 7'000;
    // Fragments shorter than this may have run off the gel or be too faint
    // to see: they may be missing from the lane.
    int64_t smallest = 100;
};

// Whether a band of `band` bp may hold a fragment of `fragment` bp.
bool BandHolds(int64_t band, int64_t fragment, const BandReading& reading);

// Whether a lane's fragments explain its bands: each fragment can be given
// to one band that may hold it, so that every band holds at least one
// fragment, with only fragments shorter than the smallest left out. Bands
// that hold several fragments are fragments that ran together. Sizes in
// any order.
bool FragmentsExplainBands(std::vector<int64_t> fragments, std::vector<int64_t> bands,
                           const BandReading& reading);

// The same on sizes already ascending, with band `spared` (an index into
// `bands`), when given, allowed to hold nothing: another fragment, one that
// fits it, is then taken to be in it.
bool SortedFragmentsExplainBands(std::span<const int64_t> fragments, std::span<const int64_t> bands,
                                 const BandReading& reading,
                                 std::optional<std::size_t> spared = std::nullopt);

// The same with any of the bands `spared` (indices, ascending) allowed to
// hold nothing.
bool SortedFragmentsExplainBands(std::span<const int64_t> fragments, std::span<const int64_t> bands,
                                 const BandReading& reading, std::span<const std::size_t> spared);

// For each band, whether the fragments (ascending) explain the bands with
// that band allowed to hold nothing: what the call above answers band by
// band, in one pass each way over the fragments for all of them.
std::vector<char> BandsThatMayBeSpared(std::span<const int64_t> fragments,
                                       std::span<const int64_t> bands, const BandReading& reading);
// The bands the fragments (ascending) may leave empty and still explain
// the others, those in `free` (indices) taken care of: the least sum of
// their smallest sizes, what other fragments would at least have to span
// to take them. None when some fragment that would show fits no band.
std::optional<int64_t> LeastLeftToOthers(std::span<const int64_t> fragments,
                                         std::span<const int64_t> bands, const BandReading& reading,
                                         std::span<const std::size_t> free);

// The fragment sizes a band may hold, both ends included.
struct SizeSpan {
    int64_t low = 0;
    int64_t high = 0;

    friend bool operator==(const SizeSpan&, const SizeSpan&) = default;
};
SizeSpan SizesBandHolds(int64_t band, const BandReading& reading);

// The sizes of `spans` as spans ascending and apart, those that overlap or
// touch made one. Spans that come mostly ascending are merged, not sorted.
std::vector<SizeSpan> UnitedSpans(std::vector<SizeSpan> spans);

}  // namespace tessaly
