// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>

#include "domain/digest_options.h"
#include "domain/enzyme_entry.h"
#include "domain/sequence.h"

namespace tessaly {

// Why a map has no region: what the first checked entry after which it has
// none did to it.
struct EmptyMapCause {
    enum class Kind {
        LowerCaseSite,      // its site, written in lower case, matches nothing
        NoSite,             // its site does not occur
        NoPassingFragment,  // none of its fragments lies strictly inside its window
        MissesTheOthers,    // those that do miss the map of the entries before it
    };
    std::size_t entryIndex = 0;  // into the conditions list
    Kind kind = Kind::NoSite;

    friend bool operator==(const EmptyMapCause&, const EmptyMapCause&) = default;
};

// The cause when the map of the checked conditions is empty; none when it
// is not, or when no entry is checked. Throws what BuildRegions throws.
std::optional<EmptyMapCause> WhyTheMapIsEmpty(const Sequence& sequence,
                                              const ConditionsList& conditions,
                                              const DigestOptions& digest);

}  // namespace tessaly
