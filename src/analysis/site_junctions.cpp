// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/site_junctions.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <string_view>

#include "analysis/iupac.h"
#include "analysis/site_finder.h"

namespace tessaly {
namespace {

// Finds where joining base x - 1 to base y makes an occurrence, by splitting each pattern after k
// letters and matching the two parts apart. JoinSplits tests both parts of one given join letter
// by letter. For a search over many y, LeftSplits gives split numbers that NextRightPart takes,
// reading a bitmap that RightBits builds on first use and keeps. JoinSplits returns plain k,
// without the pattern, so its results are not split numbers for NextRightPart.
bool LettersMayMeet(char a, char b) {
    const auto ua = static_cast<unsigned char>(a);
    const auto ub = static_cast<unsigned char>(b);
    return a == b || (kIupacBases[ua] & kIupacBases[ub]) != 0;
}

// Whether some molecule holds an occurrence of `first` and one of `second`
// starting `shift` bases later, the two overlapping.
bool Overlap(const std::string& first, const std::string& second, std::size_t shift) {
    // Only the positions both occurrences cover can clash: ANA followed by ANA one base later
    // pairs N with A and A with N, so the two may overlap.
    for (std::size_t i = shift; i < first.size(); ++i) {
        if (!LettersMayMeet(first[i], second[i - shift])) {
            return false;
        }
    }
    return true;
}

}  // namespace

SiteJunctions::SiteJunctions(const std::string& site, const Sequence& sequence,
                             const DigestOptions& digest, LocateMemory* memory)
    : sequence_(sequence),
      memory_(memory),
      n_(static_cast<int64_t>(sequence.size())),
      m_(static_cast<int64_t>(site.size())),
      linear_(digest.linear) {
    patterns_.push_back(site);
    const std::string other = ReverseComplement(site);
    if (digest.bothStrands && other != site) {
        patterns_.push_back(other);
    }
    for (const std::string& first : patterns_) {
        for (const std::string& second : patterns_) {
            for (std::size_t shift = 1; shift < site.size(); ++shift) {
                selfOverlapping_ = selfOverlapping_ || Overlap(first, second, shift);
            }
        }
    }
    // One slot per split number. The slots for k = 0 stay empty, since a split leaves at least one
    // letter on each side. The size is fixed here, so the references RightBits returns stay valid.
    rightBits_.resize(patterns_.size() * static_cast<std::size_t>(std::max<int64_t>(m_, 1)));
}

char SiteJunctions::LetterAt(int64_t position) const {
    if (position >= 1 && position <= n_) {
        return sequence_[static_cast<std::size_t>(position - 1)];
    }
    // Adding n before the second remainder brings positions below 1 into range: with n = 10,
    // position 0 gives index 9, the last base, and position 11 gives index 0, the first.
    return sequence_[static_cast<std::size_t>(((position - 1) % n_ + n_) % n_)];
}

// The k bases x - k .. x - 1 against the pattern's first k letters.
bool SiteJunctions::LeftMatches(std::size_t pattern, int64_t k, int64_t x) const {
    if (linear_ && x - k < 1) {
        return false;
    }
    const std::string& letters = patterns_[pattern];
    for (int64_t i = 0; i < k; ++i) {
        if (!SiteLetterAccepts(letters[static_cast<std::size_t>(i)], LetterAt(x - k + i))) {
            return false;
        }
    }
    return true;
}

// The m - k bases y .. y + m - k - 1 against the pattern's letters from k.
bool SiteJunctions::RightMatches(std::size_t pattern, int64_t k, int64_t y) const {
    // With m = 6, k = 2 and n = 10, the part is 4 bases long: y = 7 still fits and y = 8 does not.
    if (linear_ && y + m_ - k - 1 > n_) {
        return false;
    }
    const std::string& letters = patterns_[pattern];
    for (int64_t i = k; i < m_; ++i) {
        if (!SiteLetterAccepts(letters[static_cast<std::size_t>(i)], LetterAt(y + i - k))) {
            return false;
        }
    }
    return true;
}

void SiteJunctions::LeftSplits(int64_t x, std::vector<int64_t>& splits) const {
    splits.clear();
    for (std::size_t pattern = 0; pattern < patterns_.size(); ++pattern) {
        for (int64_t k = 1; k < m_; ++k) {
            if (LeftMatches(pattern, k, x)) {
                // With m = 6, pattern 1 and k = 2 give 8, which RightBits takes apart again as 8 /
                // 6 = 1 and 8 % 6 = 2.
                splits.push_back(static_cast<int64_t>(pattern) * m_ + k);
            }
        }
    }
}

void SiteJunctions::JoinSplits(int64_t x, int64_t y, int64_t mutantLength,
                               std::vector<int64_t>& splits) const {
    splits.clear();
    // A mutant shorter than the site holds no occurrence at all.
    if (m_ < 2 || mutantLength < m_) {
        return;
    }
    for (int64_t k = m_ - 1; k >= 1; --k) {
        for (std::size_t pattern = 0; pattern < patterns_.size(); ++pattern) {
            if (LeftMatches(pattern, k, x) && RightMatches(pattern, k, y)) {
                splits.push_back(k);
                // One matching pattern is enough: the other would give the same cut x - k, and k
                // must be listed once.
                break;
            }
        }
    }
}

const std::vector<uint64_t>& SiteJunctions::RightBits(int64_t split) {
    std::vector<uint64_t>& bits = rightBits_[static_cast<std::size_t>(split)];
    // Empty means not built yet: a built table has at least one word, even when nothing matches.
    if (bits.empty()) {
        const auto pattern = static_cast<std::size_t>(split / m_);
        const int64_t k = split % m_;
        const auto words = static_cast<std::size_t>(n_ / 64 + 1);
        if (memory_ != nullptr) {
            memory_->Take(words * sizeof(uint64_t));
        }
        bits.assign(words, 0);
        const auto mark = [&bits](int64_t y) {
            bits[static_cast<std::size_t>((y - 1) / 64)] |= uint64_t{1} << ((y - 1) % 64);
        };
        // The site search finds nothing for a site longer than the sequence, yet on a small circle
        // the second part can still match by reading some bases twice, as 5 letters on 4 bases do.
        if (m_ - k <= n_) {
            // The second part's occurrences are the starts the site search
            // finds, a genome's many times faster than letter by letter.
            PositionTable starts;
            FindSites(std::string_view(patterns_[pattern]).substr(static_cast<std::size_t>(k)),
                      sequence_, nullptr, starts, {.linear = linear_});
            // Stops at the count, leaving out the closing entry, which is not a start within 1..n.
            for (int64_t i = 1; i <= starts.Count(); ++i) {
                mark(starts[static_cast<std::size_t>(i)]);
            }
        } else {
            for (int64_t y = 1; y <= n_; ++y) {
                if (RightMatches(pattern, k, y)) {
                    mark(y);
                }
            }
        }
    }
    return bits;
}

int64_t SiteJunctions::NextRightPart(int64_t split, int64_t from, int64_t to) {
    const std::vector<uint64_t>& bits = RightBits(split);
    for (int64_t y = from; y <= to;) {
        // y's place on its turn of the circle; no bit is set past n.
        const int64_t turn = (y - 1) / n_;
        const int64_t at = y - 1 - turn * n_;
        const uint64_t rest = bits[static_cast<std::size_t>(at / 64)] >> (at % 64);
        if (rest != 0) {
            const int64_t found = y + std::countr_zero(rest);
            // The word may hold its next bit beyond `to`, so the hit is checked against the range.
            return found <= to ? found : to + 1;
        }
        y += 64 - at % 64;
        // A step to the next word can pass the end of the turn: with n = 100, y = 90 steps by 39
        // to 129 and is set back to 101, the next turn's first base, so no start is skipped.
        if (y - 1 - turn * n_ >= n_) {
            y = (turn + 1) * n_ + 1;
        }
    }
    return to + 1;
}

}  // namespace tessaly
