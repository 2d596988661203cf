// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/site_word_index.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "analysis/base_set_text.h"
#include "analysis/site_words.h"
#include "analysis/start_writers.h"

#if defined(__x86_64__)
#include <emmintrin.h>
#define TESSALY_X86 1
#endif

namespace tessaly {

namespace {

// A site filed under more than one word in this many matches nearly
// everywhere its word does: the set scan serves it better.
constexpr uint64_t kWordsPerWordOfASite = 16;
// Where fewer than one word in this many names a site, most positions find
// none: the words are then looked up only where present, and the table
// holds room for those alone.
constexpr std::size_t kWordsPerWordPresent = 16;
// The sites of a word are copied this many at a time, with no test of how
// many there are; a word with more takes a second step.
constexpr std::size_t kSitesCopiedAtOnce = 4;
// The candidates gathered before they are tested: enough that the look-ups
// of many positions overlap, few enough to stay in the first-level cache.
constexpr std::size_t kCandidatesPerRound = 2048;
// How many candidates ahead the test asks for the line a start goes to.
constexpr std::size_t kWritesAhead = 16;
// The bases read from each position on: both shapes' words lie within.
constexpr int64_t kBasesRead = 16;

bool IsBase(char letter) {
    return letter == 'A' || letter == 'C' || letter == 'G' || letter == 'T';
}

bool HoldsOnlyBases(const Sequence& sequence) {
    const char* letters = sequence.data();
    const std::size_t n = sequence.size();
    std::size_t i = 0;
#ifdef TESSALY_X86
    const __m128i bases[4] = {_mm_set1_epi8('A'), _mm_set1_epi8('C'), _mm_set1_epi8('G'),
                              _mm_set1_epi8('T')};
    for (; i + 16 <= n; i += 16) {
        const __m128i read = _mm_loadu_si128(reinterpret_cast<const __m128i*>(letters + i));
        __m128i known = _mm_cmpeq_epi8(read, bases[0]);
        for (int base = 1; base < 4; ++base) {
            known = _mm_or_si128(known, _mm_cmpeq_epi8(read, bases[base]));
        }
        if (_mm_movemask_epi8(known) != 0xFFFF) {
            return false;
        }
    }
#endif
    return std::all_of(letters + i, letters + n, IsBase);
}

// A base's set as its two-bit code; only the four single bits occur.
constexpr std::array<uint8_t, 16> kCodeOfSet = {0, 0, 1, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0};

uint32_t CodeOf(uint8_t set) {
    return kCodeOfSet[set & 0xF];
}

// The codes of the four bases at `sets`, packed into a byte, the first
// highest: each set (1, 2, 4 or 8) becomes its code in its own byte, and
// one multiplication gathers the four codes into the top byte.
uint32_t FourCodes(const uint8_t* sets) {
    const uint32_t four = uint32_t{sets[0]} | uint32_t{sets[1]} << 8 | uint32_t{sets[2]} << 16 |
                          uint32_t{sets[3]} << 24;
    const uint32_t codes = ((four >> 1) & 0x7F7F7F7Fu) - ((four >> 3) & 0x1F1F1F1Fu);
    return (codes * 0x40100401u) >> 24;
}

// The two shapes' words at a position, from the sixteen bases read there.
uint32_t WordInARow(uint32_t read) {
    return read >> (32 - 2 * kBasesInARow.letters);
}
uint32_t WordAcrossAGap(uint32_t read) {
    return ((read >> 24) << 8) | ((read >> 6) & 0xFF);
}

}  // namespace

bool SiteWordIndex::Serves(std::string_view site) {
    if (site.empty() || site.size() > kLongestSite || ShareOfStarts(site) > 1.0 / 64) {
        return false;
    }
    const auto fewEnough = [&](const WordShape& shape) {
        return MostSelectivePlace(site, shape).words * kWordsPerWordOfASite <= shape.WordCount();
    };
    return fewEnough(kBasesInARow) || fewEnough(kBasesAcrossAGap);
}

bool SiteWordIndex::Reads(const Sequence& sequence) {
    return sequence.size() >= kShortestSequence && HoldsOnlyBases(sequence);
}

SiteWordIndex::SiteWordIndex(const std::vector<std::string_view>& sites) {
    if (sites.size() > kMostSites) {
        throw std::length_error("too many sites for one word index");
    }
    std::vector<bool> acrossAGap;
    for (std::string_view site : sites) {
        const WordPlace inARow = MostSelectivePlace(site, kBasesInARow);
        const WordPlace gapped = MostSelectivePlace(site, kBasesAcrossAGap);
        // The shape whose word matches at fewer positions.
        const bool gap =
            gapped.words * kBasesInARow.WordCount() < inARow.words * kBasesAcrossAGap.WordCount();
        IndexedSite indexed{.bases = {},
                            .letterBits = 0,
                            .wordOffset = gap ? gapped.offset : inARow.offset,
                            .length = static_cast<int32_t>(site.size())};
        for (std::size_t k = 0; k < site.size(); ++k) {
            indexed.bases[k] = static_cast<uint8_t>(LetterBases(site, static_cast<int64_t>(k)));
            indexed.letterBits |= uint32_t{1} << k;
        }
        sites_.push_back(indexed);
        shares_.push_back(ShareOfStarts(site));
        acrossAGap.push_back(gap);
        mostAfter_ = std::max(mostAfter_, indexed.wordOffset);
        mostBefore_ = std::max(mostBefore_, -indexed.wordOffset);
    }
    FileSites(sites, acrossAGap);
}

void SiteWordIndex::FileSites(const std::vector<std::string_view>& sites,
                              const std::vector<bool>& acrossAGap) {
    for (const bool gap : {false, true}) {
        const WordShape& shape = gap ? kBasesAcrossAGap : kBasesInARow;
        const auto forEachFiled = [&](auto visit) {
            for (std::size_t id = 0; id < sites.size(); ++id) {
                if (acrossAGap[id] == gap) {
                    ForEachWord(sites[id], shape, sites_[id].wordOffset,
                                [&](uint32_t word) { visit(word, static_cast<uint16_t>(id)); });
                }
            }
        };
        // Few sites are filed across a gap, and their words are looked up
        // only where present; so are the words in a row of a few sites.
        FileInto(gap ? acrossAGap_ : inARow_, shape.WordCount(), gap, forEachFiled);
    }
}

uint32_t SiteWordIndex::WordTable::SlotOf(uint32_t word) const {
    if (!sparse) {
        return word;
    }
    const uint64_t below = (uint64_t{1} << (word % 64)) - 1;
    return presentBefore[word / 64] +
           static_cast<uint32_t>(std::popcount(present[word / 64] & below));
}

template <typename ForEachFiled>
void SiteWordIndex::FileInto(WordTable& table, std::size_t words, bool sparse,
                             const ForEachFiled& forEachFiled) {
    table.present.assign((words + 63) / 64, 0);
    forEachFiled(
        [&](uint32_t word, uint16_t) { table.present[word / 64] |= uint64_t{1} << (word % 64); });
    std::size_t present = 0;
    for (const uint64_t block : table.present) {
        present += static_cast<std::size_t>(std::popcount(block));
    }
    table.sparse = sparse || present * kWordsPerWordPresent < words;
    std::size_t slots = words;
    if (table.sparse) {
        // A sparse table's slots are known once every word present is.
        table.presentBefore.assign(table.present.size(), 0);
        uint32_t before = 0;
        for (std::size_t block = 0; block < table.present.size(); ++block) {
            table.presentBefore[block] = before;
            before += static_cast<uint32_t>(std::popcount(table.present[block]));
        }
        slots = before;
    }
    // Counted slot by slot, each slot's count summed into where it ends;
    // each site then goes in just before its slot's end, which moves down,
    // so that every slot's end comes to be its beginning.
    table.first.assign(slots + 1, 0);
    forEachFiled([&](uint32_t word, uint16_t) { ++table.first[table.SlotOf(word)]; });
    uint32_t filed = 0;
    for (std::size_t slot = 0; slot < slots; ++slot) {
        filed += table.first[slot];
        table.first[slot] = filed;
    }
    table.first[slots] = filed;
    table.sites.assign(filed + kSitesCopiedAtOnce, 0);
    forEachFiled(
        [&](uint32_t word, uint16_t id) { table.sites[--table.first[table.SlotOf(word)]] = id; });
}

// The candidates of a stretch of the sequence: the sites its words name,
// with where each word was read, gathered first and then tested together,
// so that the look-ups of many words overlap and no branch hangs on how
// many sites a word names.
class SiteWordIndex::Round {
  public:
    Round(const SiteWordIndex& index, const uint8_t* text, StartWriters& writers)
        : index_(index),
          text_(text),
          writers_(writers),
          positions_(kCandidatesPerRound + 4 * (2 * index.sites_.size() + kSitesCopiedAtOnce) +
                     kWritesAhead),
          sites_(positions_.size()) {}

    // Gathers and tests the candidates of the positions from..to, reading
    // the bases on from `read`, which holds the fifteen before `from` + 15.
    void Scan(int64_t from, int64_t to, uint32_t& read) {
        if (index_.inARow_.sparse) {
            ScanWith<true>(from, to, read);
        } else {
            ScanWith<false>(from, to, read);
        }
    }

    template <bool kSparseRows>
    void ScanWith(int64_t from, int64_t to, uint32_t& read) {
        const uint8_t* text = text_;
        const WordTable& rows = index_.inARow_;
        const uint32_t* first = rows.first.data();
        const uint16_t* filed = rows.sites.data();
        const WordTable& gaps = index_.acrossAGap_;
        const uint64_t* present = gaps.present.data();
        uint32_t* positions = positions_.data();
        uint16_t* sites = sites_.data();
        std::size_t gathered = 0;
        // The sites of the words read at one position.
        const auto take = [&](uint32_t words, int64_t at) {
            const auto position = static_cast<uint32_t>(at);
            const uint32_t inARow = WordInARow(words);
            if constexpr (kSparseRows) {
                if (rows.Present(inARow)) [[unlikely]] {
                    const uint32_t slot = rows.SlotOf(inARow);
                    for (uint32_t i = first[slot]; i < first[slot + 1]; ++i) {
                        positions[gathered] = position;
                        sites[gathered++] = filed[i];
                    }
                }
            } else {
                const uint32_t begin = first[inARow];
                const uint32_t count = first[inARow + 1] - begin;
                CopyFour(filed + begin, position, positions + gathered, sites + gathered);
                for (uint32_t k = kSitesCopiedAtOnce; k < count; ++k) {
                    positions[gathered + k] = position;
                    sites[gathered + k] = filed[begin + k];
                }
                gathered += count;
            }
            // Few sites are filed across a gap: most of its words name none.
            const uint32_t gapped = WordAcrossAGap(words);
            if (((present[gapped / 64] >> (gapped % 64)) & 1) != 0) [[unlikely]] {
                const uint32_t slot = gaps.SlotOf(gapped);
                for (uint32_t i = gaps.first[slot]; i < gaps.first[slot + 1]; ++i) {
                    positions[gathered] = position;
                    sites[gathered++] = gaps.sites[i];
                }
            }
        };
        // Four positions a step, their four new bases read in one.
        uint64_t bases = read;
        int64_t at = from;
        for (; at + 4 <= to; at += 4) {
            bases = (bases << 8) | FourCodes(text + at + kBasesRead - 1);
            take(static_cast<uint32_t>(bases >> 6), at);
            take(static_cast<uint32_t>(bases >> 4), at + 1);
            take(static_cast<uint32_t>(bases >> 2), at + 2);
            take(static_cast<uint32_t>(bases), at + 3);
            if (gathered >= kCandidatesPerRound) {
                Test(gathered);
                gathered = 0;
            }
        }
        read = static_cast<uint32_t>(bases);
        for (; at < to; ++at) {
            read = (read << 2) | CodeOf(text[at + kBasesRead - 1]);
            take(read, at);
        }
        Test(gathered);
    }

    // Writes every candidate's start, kept where the site matches there.
    void Test(std::size_t gathered) {
        const IndexedSite* sites = index_.sites_.data();
        const uint32_t* positions = positions_.data();
        const uint16_t* ids = sites_.data();
        const uint8_t* text = text_;
        StartWriters& writers = writers_;
        for (std::size_t c = 0; c < gathered; ++c) {
            // The room holds this far past the candidates, all of them ids.
            writers.Prefetch(ids[c + kWritesAhead]);
            const uint16_t id = ids[c];
            const IndexedSite& site = sites[id];
            const int64_t start = int64_t{positions[c]} - site.wordOffset;
            writers.Write(id, start + 1, Rejected(site, text + start) == 0);
        }
    }

    // Which of the site's letters the bases from `at` on fail, a bit each.
    static uint32_t Rejected(const IndexedSite& site, const uint8_t* at) {
#ifdef TESSALY_X86
        const __m128i zero = _mm_setzero_si128();
        const auto chunk = [&](std::size_t from) {
            const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + from));
            const __m128i bases =
                _mm_load_si128(reinterpret_cast<const __m128i*>(&site.bases[from]));
            return static_cast<uint32_t>(
                _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(text, bases), zero)));
        };
        uint32_t rejected = chunk(0);
        if (site.length > 16) {
            rejected |= chunk(16) << 16;
        }
        return rejected & site.letterBits;
#else
        uint32_t rejected = 0;
        for (int32_t k = 0; k < site.length; ++k) {
            rejected |= uint32_t{(at[k] & site.bases[static_cast<std::size_t>(k)]) == 0} << k;
        }
        return rejected;
#endif
    }

  private:
    // The word's first four sites, whether or not it names so many.
    static void CopyFour(const uint16_t* filed, uint32_t position, uint32_t* positions,
                         uint16_t* sites) {
#ifdef TESSALY_X86
        _mm_storeu_si128(reinterpret_cast<__m128i*>(positions),
                         _mm_set1_epi32(static_cast<int32_t>(position)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(sites),
                         _mm_loadl_epi64(reinterpret_cast<const __m128i*>(filed)));
#else
        for (std::size_t k = 0; k < kSitesCopiedAtOnce; ++k) {
            positions[k] = position;
            sites[k] = filed[k];
        }
#endif
    }

    const SiteWordIndex& index_;
    const uint8_t* text_;
    StartWriters& writers_;
    std::vector<uint32_t> positions_;
    std::vector<uint16_t> sites_;
};

BaseSetText SiteWordIndex::TextFor(const Sequence& sequence) {
    // A word read near position 1 may put its site before the origin, where
    // the text holds no base and the site fails its first letter; past N
    // the text reads on round the circle, for the sites across the origin.
    return BaseSetText(sequence, kLongestSite, 2 * kLongestSite + kBasesRead);
}

std::optional<BaseSetText> SiteWordIndex::TextIfReads(const Sequence& sequence) {
    if (sequence.size() < kShortestSequence) {
        return std::nullopt;
    }
    std::optional<BaseSetText> text(TextFor(sequence));
    if (!text->HoldsOnlyBases()) {
        text.reset();
    }
    return text;
}

void SiteWordIndex::FindBetween(const BaseSetText& text, int64_t n, int64_t from, int64_t to,
                                const std::vector<std::vector<int64_t>*>& starts) const {
    if (to <= from) {
        return;
    }
    std::vector<std::size_t> room;
    room.reserve(shares_.size());
    for (const double share : shares_) {
        room.push_back(RoomForStarts(share * static_cast<double>(to - from)));
    }
    StartWriters writers(starts, room);
    const uint8_t* sets = text.At(0);
    // A site whose word begins before its first letter is named, when it
    // begins within that distance of position 1, by a word read before the
    // origin: the part that holds position 0 reads those words first. Their
    // bases there lie outside the site, which is filed under every base
    // they may be, so the empty sets read there stand for any.
    const int64_t first = from == 0 ? -mostBefore_ : from;
    uint32_t read = 0;
    for (int64_t k = 0; k + 1 < kBasesRead; ++k) {
        read = (read << 2) | CodeOf(sets[first + k]);
    }
    FindChecked(sets, n, first, from, read, writers);
    // Every site read from `from` until these last positions starts before
    // N, and at or after -kLongestSite, where the text holds empty sets that
    // fail its first letter.
    const int64_t wholes = std::clamp(n - mostBefore_, from, to);
    Round(*this, sets, writers).Scan(from, wholes, read);
    FindChecked(sets, n, wholes, to, read, writers);
    writers.Finish();
}

void SiteWordIndex::FindChecked(const uint8_t* sets, int64_t n, int64_t from, int64_t to,
                                uint32_t& read, StartWriters& writers) const {
    for (int64_t at = from; at < to; ++at) {
        read = (read << 2) | CodeOf(sets[at + kBasesRead - 1]);
        for (const bool gap : {false, true}) {
            const WordTable& table = gap ? acrossAGap_ : inARow_;
            const uint32_t word = gap ? WordAcrossAGap(read) : WordInARow(read);
            if (!table.Present(word)) {
                continue;
            }
            const uint32_t slot = table.SlotOf(word);
            for (uint32_t i = table.first[slot]; i < table.first[slot + 1]; ++i) {
                const IndexedSite& site = sites_[table.sites[i]];
                const int64_t start = at - site.wordOffset;
                if (start >= 0 && start < n) {
                    writers.Write(table.sites[i], start + 1,
                                  Round::Rejected(site, sets + start) == 0);
                }
            }
        }
    }
}

}  // namespace tessaly
