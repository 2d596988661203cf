// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "analysis/band_matching.h"
#include "analysis/change_model.h"
#include "domain/sequence.h"

namespace tessaly::ui {

// The kind of change Locate seeks when no insert is known.
enum class SoughtChange { Any, Insertion, Deletion };

// A known insert (a transposon, a cassette): the record of a sequence file
// it was read from, and its letters; none while they are empty, as an
// insertion of nothing is no change.
struct LocateInsert {
    std::string path;
    std::size_t record = 1;  // 1-based
    std::size_t recordCount = 1;
    std::string recordName;
    Sequence letters;
};

// How Locate reads the gel and what change it seeks, as `tessaly-cli
// locate` takes them: --tolerance and --smallest in the reading, the kind
// and length of --insertion and --deletion, and the letters of --insert.
// While an insert is in force it decides the change (its insertion, of its
// length) and the kind and length are kept for when it is taken away.
struct LocateSettings {
    BandReading reading{};
    SoughtChange change = SoughtChange::Any;
    std::optional<int64_t> length{};  // unknown when empty
    LocateInsert insert{};

    bool HasInsert() const { return !insert.letters.empty(); }
};

ChangeSearch SearchOf(const LocateSettings& settings);

// Nothing differs from what a Locate with no settings given reads.
bool IsDefault(const LocateSettings& settings);

}  // namespace tessaly::ui
