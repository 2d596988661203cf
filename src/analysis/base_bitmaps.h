// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "analysis/cpu_features.h"
#include "domain/sequence.h"

namespace tessaly {

// A sequence of A, C, G and T cut into eight lanes of S = ceil(N / 8)
// positions, one bit a lane: bit s of byte j of a base's plane says whether
// position s * S + j (round the circle past N) holds that base. A site then
// matches at the starts of byte j wherever the planes of its letters, read
// from byte j + k for letter k, all have the bit: one vector of bytes tests
// eight times as many starts, and reading on across the origin costs
// nothing. Built once per map, it serves every site of the map.
class BaseBitmaps {
  public:
    // Sites longer than this are searched the direct way.
    static constexpr std::size_t kLongestSite = 257;

    // Nothing for a sequence too short to be worth it, or one holding a byte
    // other than A, C, G and T, which only the direct search matches exactly.
    static std::optional<BaseBitmaps> Build(const Sequence& sequence);

    std::size_t SequenceLength() const { return length_; }
    std::size_t Stride() const { return stride_; }
    const uint8_t* Plane(int base) const { return planes_[static_cast<std::size_t>(base)].data(); }

    // Whether the bitmaps are the faster way to search for the site: it must
    // fit them, and not be expected to match at very many starts.
    bool Serves(std::string_view site) const;

    // Appends the 1-based start of every occurrence, in ascending order.
    void FindAll(VectorLevel level, std::string_view site, std::vector<int64_t>& starts) const;

  private:
    BaseBitmaps(std::size_t length, std::size_t stride);

    std::size_t length_;
    std::size_t stride_;
    std::vector<uint8_t> planes_[4];
};

}  // namespace tessaly
