// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tessaly {

// One band of a size ladder: its size in bp and the DNA it holds in ng.
struct LadderBand {
    int64_t size = 0;
    double mass = 0.0;

    friend bool operator==(const LadderBand&, const LadderBand&) = default;
};

// A size ladder run beside the digests: its name as its file writes it and
// its bands, largest first, each size once.
struct Ladder {
    std::string name;
    std::vector<LadderBand> bands;

    friend bool operator==(const Ladder&, const Ladder&) = default;
};

// The name of the ladder a gel has unless another is asked for.
inline constexpr const char* kDefaultLadderName = "1 kb";

}  // namespace tessaly
