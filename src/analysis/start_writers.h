// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessaly {

// Room for the starts of a site expected `expected` times on random bases:
// their count varies by about its square root, and four times that is
// seldom passed; a list that needs more grows.
inline std::size_t RoomForStarts(double expected) {
    return static_cast<std::size_t>(expected + 4 * std::sqrt(expected)) + 16;
}

// Where each site's next start goes, in its own list, with room set aside
// ahead: a start is written whether or not it matched, and the cursor
// moves on only if it did, so that no branch hangs on the test.
class StartWriters {
  public:
    // `room[i]` is how many starts list i is given room for ahead.
    StartWriters(const std::vector<std::vector<int64_t>*>& lists,
                 const std::vector<std::size_t>& room)
        : lists_(lists), next_(lists.size()), end_(lists.size()) {
        for (std::size_t i = 0; i < lists.size(); ++i) {
            const std::size_t kept = lists[i]->size();
            Resize(i, kept, kept + std::max<std::size_t>(room[i], 1));
        }
    }

    // Asks for the line the site's next start goes to, ahead of writing it:
    // the starts of hundreds of sites go to as many places.
    void Prefetch(std::size_t site) const { __builtin_prefetch(next_[site], 1); }

    void Write(std::size_t site, int64_t start, bool keep) {
        int64_t* at = next_[site];
        *at = start;
        at += keep ? 1 : 0;
        next_[site] = at;
        if (at == end_[site]) [[unlikely]] {
            const auto written = static_cast<std::size_t>(at - lists_[site]->data());
            Resize(site, written, 2 * written);
        }
    }

    // Gives each list back with just its starts.
    void Finish() {
        for (std::size_t i = 0; i < lists_.size(); ++i) {
            lists_[i]->resize(static_cast<std::size_t>(next_[i] - lists_[i]->data()));
        }
    }

  private:
    void Resize(std::size_t i, std::size_t written, std::size_t size) {
        std::vector<int64_t>& list = *lists_[i];
        list.resize(size);
        next_[i] = list.data() + written;
        end_[i] = list.data() + list.size();
    }

    const std::vector<std::vector<int64_t>*>& lists_;
    std::vector<int64_t*> next_;
    std::vector<int64_t*> end_;
};

}  // namespace tessaly
