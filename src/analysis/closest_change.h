// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/band_matching.h"
#include "analysis/change_model.h"
#include "domain/digest_options.h"
#include "domain/sequence.h"

namespace tessaly {

// What one band of a lane the closest change leaves out would have to be
// for the lane to fit too: moved to the size the change predicts, taken
// away, or added; or no such single band was found.
enum class BandFixKind { Move, TakeAway, Add, NoneFound };

struct BandFix {
    std::size_t lane = 0;
    BandFixKind kind = BandFixKind::NoneFound;
    // The band read that is moved or taken away.
    int64_t band = 0;
    // A band moved or added: the sizes of the fragment the change predicts
    // it holds, across the lengths D the change may have.
    SizeSpan predicted{};

    friend bool operator==(const BandFix&, const BandFix&) = default;
};

// When no single change explains every lane: the change that explains the
// most lanes together, and for each lane it leaves out the band that would
// have to change.
struct ClosestChange {
    // The lanes explained together, ascending, and what Locate finds on
    // them alone.
    std::vector<std::size_t> explained{};
    LocatedChange located{};
    // One per lane left out, ascending.
    std::vector<BandFix> fixes{};
};

// The closest change, none when no lane can be explained even alone. Of the
// lanes each explained alone, all of them together are tried, then every
// set with one left out, then with two; on equal counts the set that keeps
// the earlier lanes (its first lane left out the latest) wins. Beyond two
// left out, the lanes are taken in order, each kept when it fits with
// those kept before it.
std::optional<ClosestChange> FindClosestChange(const Sequence& sequence,
                                               const std::vector<ReadLane>& lanes,
                                               const DigestOptions& digest,
                                               const BandReading& reading,
                                               const ChangeSearch& search);

// The same, given for each lane whether some change explains it on its
// own (LanesExplainedAlone).
std::optional<ClosestChange> FindClosestChange(const Sequence& sequence,
                                               const std::vector<ReadLane>& lanes,
                                               const DigestOptions& digest,
                                               const BandReading& reading,
                                               const ChangeSearch& search,
                                               const std::vector<bool>& explainedAlone);

// Everything said when no place fits: the lanes that disagree and the
// closest change, each lane alone asked once for both.
struct NoFitFindings {
    std::vector<std::size_t> disagreeing{};
    std::optional<ClosestChange> closest{};
};
NoFitFindings FindWhyNothingFits(const Sequence& sequence, const std::vector<ReadLane>& lanes,
                                 const DigestOptions& digest, const BandReading& reading,
                                 const ChangeSearch& search);

}  // namespace tessaly
