// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/base_bitmaps.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "analysis/iupac.h"

#include "analysis/plane_scan.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define TESSALY_X86 1
#endif

namespace tessaly {

namespace {

using plane_scan::MatchSink;
using plane_scan::PlaneLetter;
using plane_scan::PlaneScan;
using plane_scan::ScanPlanes;

constexpr std::size_t kLanes = 8;
constexpr std::size_t kShortestSequence = 1024;
// Room past the planes for whole-vector reads at the last bytes.
constexpr std::size_t kVectorSlack = 32;
constexpr std::size_t kPad = BaseBitmaps::kLongestSite - 1;

// The base's plane index, or -1 for any other byte.
constexpr std::array<int8_t, 256> MakeBaseIndex() {
    std::array<int8_t, 256> index{};
    index.fill(-1);
    index['A'] = 0;
    index['C'] = 1;
    index['G'] = 2;
    index['T'] = 3;
    return index;
}

constexpr std::array<int8_t, 256> kBaseIndex = MakeBaseIndex();

// The planes a site letter accepts (bit b for plane b), in kIupacBases order.
int PlanesOf(unsigned char letter) {
    return kIupacBases[letter];
}

// The letters that narrow the starts down, most selective first, so that a
// block of starts is given up as early as possible. N narrows nothing.
std::vector<PlaneLetter> LettersToTest(std::string_view site) {
    std::vector<PlaneLetter> letters;
    for (std::size_t k = 0; k < site.size(); ++k) {
        const int planes = PlanesOf(static_cast<unsigned char>(site[k]));
        if (planes != 0xF) {
            letters.push_back({k, planes});
        }
    }
    std::stable_sort(letters.begin(), letters.end(),
                     [](const PlaneLetter& a, const PlaneLetter& b) {
                         return __builtin_popcount(static_cast<unsigned>(a.planes)) <
                                __builtin_popcount(static_cast<unsigned>(b.planes));
                     });
    return letters;
}

// How many of the leading letters leave, on random bases, a few matches
// among a vector's 256 starts at least: a check for none after them would
// almost never find one, and its branch costs more than the letter.
std::size_t LettersLeavingMatches(const std::vector<PlaneLetter>& letters) {
    double expected = 256;
    std::size_t count = 0;
    for (const PlaneLetter& letter : letters) {
        expected *= __builtin_popcount(static_cast<unsigned>(letter.planes)) / 4.0;
        if (expected < 4) {
            break;
        }
        ++count;
    }
    return count;
}

// Collects the starts of one block's match bytes into their lanes.
class LaneCollector final : public MatchSink {
  public:
    LaneCollector(std::size_t length, std::size_t stride) : length_(length), stride_(stride) {}

    void Add(std::size_t byte, uint8_t bits) override {
        while (bits != 0) {
            const auto lane = static_cast<std::size_t>(__builtin_ctz(bits));
            bits = static_cast<uint8_t>(bits & (bits - 1));
            const std::size_t start = lane * stride_ + byte;
            if (start < length_) {
                lanes_[lane].push_back(static_cast<int64_t>(start + 1));
            }
        }
    }

    // Lane by lane, which is ascending order.
    void AppendTo(std::vector<int64_t>& starts) const {
        for (const auto& lane : lanes_) {
            starts.insert(starts.end(), lane.begin(), lane.end());
        }
    }

  private:
    std::size_t length_;
    std::size_t stride_;
    std::vector<int64_t> lanes_[kLanes];
};

// Eight bytes at a time in a plain 64-bit integer.
struct PortablePlanes {
    static constexpr std::size_t kWidth = 8;
    using Vector = uint64_t;
    static Vector AllOnes() { return ~uint64_t{0}; }
    static Vector Zero() { return 0; }
    static Vector Load(const uint8_t* at) {
        uint64_t value;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    static Vector Or(Vector a, Vector b) { return a | b; }
    static Vector And(Vector a, Vector b) { return a & b; }
    static bool IsZero(Vector a) { return a == 0; }
    static void Store(uint8_t* to, Vector a) { std::memcpy(to, &a, sizeof a); }
    static uint64_t NonZeroBytes(Vector a) {
        uint64_t found = 0;
        for (std::size_t i = 0; i < kWidth; ++i) {
            found |= uint64_t{((a >> (8 * i)) & 0xFF) != 0} << i;
        }
        return found;
    }
};

#ifdef TESSALY_X86
struct Sse2Planes {
    static constexpr std::size_t kWidth = 16;
    using Vector = __m128i;
    static Vector AllOnes() { return _mm_set1_epi8(-1); }
    static Vector Zero() { return _mm_setzero_si128(); }
    static Vector Load(const uint8_t* at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    }
    static Vector Or(Vector a, Vector b) { return _mm_or_si128(a, b); }
    static Vector And(Vector a, Vector b) { return _mm_and_si128(a, b); }
    static bool IsZero(Vector a) {
        return _mm_movemask_epi8(_mm_cmpeq_epi8(a, _mm_setzero_si128())) == 0xFFFF;
    }
    static void Store(uint8_t* to, Vector a) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), a);
    }
    static uint64_t NonZeroBytes(Vector a) {
        return ~static_cast<uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, _mm_setzero_si128()))) &
               0xFFFFu;
    }
};

__attribute__((flatten)) void ScanPlanesSse2(const PlaneScan& scan, MatchSink& sink) {
    ScanPlanes<Sse2Planes>(scan, sink);
}
#endif

// Sets the lane's bit in the planes for `count` positions read straight from
// `from`; false when a byte is not one of the four bases.
bool MarkRun(const char* from, std::size_t count, uint8_t bit, uint8_t* const planes[4]) {
    std::size_t j = 0;
#ifdef TESSALY_X86
    const __m128i laneBit = _mm_set1_epi8(static_cast<char>(bit));
    const __m128i bases[4] = {_mm_set1_epi8('A'), _mm_set1_epi8('C'), _mm_set1_epi8('G'),
                              _mm_set1_epi8('T')};
    for (; j + 16 <= count; j += 16) {
        const __m128i letters = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + j));
        __m128i known = _mm_setzero_si128();
        for (int base = 0; base < 4; ++base) {
            const __m128i same = _mm_cmpeq_epi8(letters, bases[base]);
            known = _mm_or_si128(known, same);
            auto* plane = reinterpret_cast<__m128i*>(planes[base] + j);
            _mm_storeu_si128(plane,
                             _mm_or_si128(_mm_loadu_si128(plane), _mm_and_si128(same, laneBit)));
        }
        if (_mm_movemask_epi8(known) != 0xFFFF) {
            return false;
        }
    }
#endif
    for (; j < count; ++j) {
        const int8_t base = kBaseIndex[static_cast<unsigned char>(from[j])];
        if (base < 0) {
            return false;
        }
        planes[base][j] |= bit;
    }
    return true;
}

}  // namespace

BaseBitmaps::BaseBitmaps(std::size_t length, std::size_t stride)
    : length_(length), stride_(stride) {
    for (auto& plane : planes_) {
        plane.assign(stride + kPad + kVectorSlack, 0);
    }
}

std::optional<BaseBitmaps> BaseBitmaps::Build(const Sequence& sequence) {
    const std::size_t n = sequence.size();
    if (n < kShortestSequence) {
        return std::nullopt;
    }
    BaseBitmaps bitmaps(n, (n + kLanes - 1) / kLanes);
    const std::size_t bytes = bitmaps.stride_ + kPad;
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
        const auto bit = static_cast<uint8_t>(1u << lane);
        uint8_t* planes[4];
        for (int base = 0; base < 4; ++base) {
            planes[base] = bitmaps.planes_[static_cast<std::size_t>(base)].data();
        }
        // A lane reads on from its first position, round the circle past N.
        std::size_t position = (lane * bitmaps.stride_) % n;
        std::size_t done = 0;
        while (done < bytes) {
            const std::size_t run = std::min(bytes - done, n - position);
            uint8_t* shifted[4] = {planes[0] + done, planes[1] + done, planes[2] + done,
                                   planes[3] + done};
            if (!MarkRun(sequence.data() + position, run, bit, shifted)) {
                return std::nullopt;
            }
            done += run;
            position = 0;
        }
    }
    return bitmaps;
}

namespace {

// Whether so many starts are expected to match (on random bases, more than
// one in 64) that sorting them out of the lanes costs more than the direct
// search.
bool TooManyExpected(std::string_view site, std::size_t length) {
    double expected = static_cast<double>(length);
    for (char letter : site) {
        expected *= __builtin_popcount(
                        static_cast<unsigned>(PlanesOf(static_cast<unsigned char>(letter)))) /
                    4.0;
    }
    return expected > static_cast<double>(length) / 64;
}

}  // namespace

bool BaseBitmaps::Serves(std::string_view site) const {
    return site.size() <= kLongestSite && !TooManyExpected(site, length_);
}

void BaseBitmaps::FindAll(VectorLevel level, std::string_view site,
                          std::vector<int64_t>& starts) const {
    for (char letter : site) {
        if (PlanesOf(static_cast<unsigned char>(letter)) == 0) {
            return;  // a letter that accepts no base matches nowhere here
        }
    }
    const std::vector<PlaneLetter> letters = LettersToTest(site);
    const PlaneScan scan{.planes = {Plane(0), Plane(1), Plane(2), Plane(3)},
                         .stride = stride_,
                         .letters = letters.data(),
                         .letterCount = letters.size(),
                         .untested = LettersLeavingMatches(letters)};
    LaneCollector collector(length_, stride_);
    switch (level) {
#ifdef TESSALY_X86
        case VectorLevel::Avx2:
            plane_scan::ScanPlanesAvx2(scan, collector);
            break;
        case VectorLevel::Sse2:
            ScanPlanesSse2(scan, collector);
            break;
#endif
        default:
            ScanPlanes<PortablePlanes>(scan, collector);
            break;
    }
    collector.AppendTo(starts);
}

}  // namespace tessaly
