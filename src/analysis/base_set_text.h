// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "domain/sequence.h"

namespace tessaly {

// A sequence's bases as sets (A 1, C 2, G 4, T 8, anything else 0), so that
// one and of a site letter's set with a base's tells whether it accepts
// it, sixteen at once. Before position 1 lie `before` empty sets, which no
// letter accepts; past N the circle reads on for `after` bases.
class BaseSetText {
  public:
    BaseSetText(const Sequence& sequence, std::size_t before, std::size_t after);

    // The set at 0-based circular position p, for p from -before to
    // N + after - 1.
    const uint8_t* At(int64_t p) const { return sets_.get() + before_ + p; }

    // Whether every letter of the sequence is one of the four bases.
    bool HoldsOnlyBases() const { return onlyBases_; }

  private:
    std::ptrdiff_t before_;
    std::unique_ptr<uint8_t[]> sets_;
    bool onlyBases_ = true;
};

}  // namespace tessaly
