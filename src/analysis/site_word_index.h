// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "analysis/base_set_text.h"
#include "domain/sequence.h"

namespace tessaly {

class StartWriters;

// Many sites searched in one pass over a sequence of A, C, G and T. Each
// site is filed under every word (eight bases in one of two shapes) that
// its most selective letters accept; the words read at each position then
// name the sites that may match there, each tested whole at once against
// the bases as sets. However many sites there are, the sequence is read
// once: beyond that pass, the cost is the sites' starts and near misses.
class SiteWordIndex {
  public:
    // Sites longer than this are searched the direct way: each site is
    // tested whole in two vectors of sixteen letters.
    static constexpr std::size_t kLongestSite = 32;
    // Below this the direct search is as fast.
    static constexpr std::size_t kShortestSequence = 1024;
    // The index names a site by 16 bits.
    static constexpr std::size_t kMostSites = std::size_t{1} << 16;

    // Whether the index can hold the site: short enough, and not so
    // unselective that it fills the index and matches nearly everywhere.
    static bool Serves(std::string_view site);

    // Whether the sequence is one the index can read: long enough, and
    // nothing but the four bases, which alone the words stand for.
    static bool Reads(const Sequence& sequence);

    // The sites, at most kMostSites, each of which it serves.
    explicit SiteWordIndex(const std::vector<std::string_view>& sites);

    // The search, in parts so that threads may share it: the text of the
    // sequence as FindBetween reads it (any index's), and how many
    // positions it reads words at. FindBetween appends to *starts[i] the
    // 1-based starts of site i that the words read at positions from..to
    // give (0-based, from 0 to WordPositions(n)), ascending; the part from 0
    // also reads the words that begin before the origin, for the sites near
    // position 1 whose word begins before their first letter. The parts of
    // consecutive stretches, one after another, are every occurrence on the
    // circular sequence, one across the origin once, at its start near the
    // end. The sequence must be one it reads.
    static BaseSetText TextFor(const Sequence& sequence);
    // The text, where the index reads the sequence; nothing otherwise. One
    // pass over the sequence, rather than Reads and then TextFor.
    static std::optional<BaseSetText> TextIfReads(const Sequence& sequence);
    int64_t WordPositions(int64_t n) const { return n + mostAfter_; }
    // Whether the words in a row are looked up only where present, as for
    // few sites; a catalogue's are looked up everywhere without a test.
    bool LooksUpWordsInARowWherePresent() const { return inARow_.sparse; }
    void FindBetween(const BaseSetText& text, int64_t n, int64_t from, int64_t to,
                     const std::vector<std::vector<int64_t>*>& starts) const;

  private:
    // A site's letters as the sets of bases each accepts (A 1, C 2, G 4,
    // T 8), and where its word lies from its first letter.
    struct alignas(16) IndexedSite {
        std::array<uint8_t, kLongestSite> bases;  // past its end, 0
        uint32_t letterBits;                      // bit k: it has letter k
        int32_t wordOffset;
        int32_t length;
    };
    // The sites filed under each word of one shape: those of the word in
    // slot k are sites[first[k] .. first[k + 1]), followed by room for
    // whole-group reads; `present` has bit w set where word w has any. A
    // dense table gives every word its own slot, for a look-up with no
    // test; a sparse one only the words present, in order, so that its
    // room grows with the sites rather than with the words of its shape.
    struct WordTable {
        bool sparse = false;
        std::vector<uint32_t> first;
        std::vector<uint16_t> sites;
        std::vector<uint64_t> present;
        std::vector<uint32_t> presentBefore;  // sparse: words present before each 64

        bool Present(uint32_t word) const { return ((present[word / 64] >> (word % 64)) & 1) != 0; }
        // The slot of a word that is present (of any word, when dense).
        uint32_t SlotOf(uint32_t word) const;
    };
    class Round;

    // FindBetween's words at positions from..to one at a time, each start
    // checked to lie on the sequence: for the words read before the origin
    // and past its end.
    void FindChecked(const uint8_t* sets, int64_t n, int64_t from, int64_t to, uint32_t& read,
                     StartWriters& writers) const;

    void FileSites(const std::vector<std::string_view>& sites, const std::vector<bool>& acrossAGap);
    template <typename ForEachFiled>
    static void FileInto(WordTable& table, std::size_t words, bool sparse,
                         const ForEachFiled& forEachFiled);

    std::vector<IndexedSite> sites_;
    std::vector<double> shares_;  // each site's, of a random sequence's starts
    WordTable inARow_;
    WordTable acrossAGap_;
    int32_t mostAfter_ = 0;   // the largest word offset
    int32_t mostBefore_ = 0;  // how far before its site a word may begin
};

}  // namespace tessaly
