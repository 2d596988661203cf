#include "analysis/site_finder.h"

#include <array>

#include "analysis/iupac.h"

namespace tessaly {

namespace {

constexpr std::size_t kWordBits = 64;

// Bit-parallel matching (shift-and): bit k of the state is set when the
// last k + 1 letters read match the first k + 1 letters of the site. Each
// sequence letter costs a table look-up, a shift and an and per 64 site
// letters, whatever the site holds. The circle is handled by reading the
// first L - 1 letters again after the end, so nothing is copied.
class SiteMatcher {
  public:
    explicit SiteMatcher(std::string_view site)
        : length_(site.size()), words_((site.size() + kWordBits - 1) / kWordBits) {
        masks_.assign(256 * words_, 0);
        for (std::size_t k = 0; k < length_; ++k) {
            for (int byte = 0; byte < 256; ++byte) {
                if (SiteLetterAccepts(site[k], static_cast<char>(byte))) {
                    masks_[byte * words_ + k / kWordBits] |= uint64_t{1} << (k % kWordBits);
                }
            }
        }
    }

    void FindAll(const Sequence& sequence, std::vector<int64_t>& out) const {
        if (words_ == 1) {
            FindWithOneWord(sequence, out);
        } else {
            FindWithManyWords(sequence, out);
        }
    }

  private:
    static unsigned char LetterAt(const Sequence& sequence, std::size_t index) {
        const std::size_t n = sequence.size();
        return static_cast<unsigned char>(sequence[index < n ? index : index - n]);
    }

    void FindWithOneWord(const Sequence& sequence, std::vector<int64_t>& out) const {
        const std::size_t n = sequence.size();
        const uint64_t last = uint64_t{1} << (length_ - 1);
        uint64_t state = 0;
        for (std::size_t j = 0; j + 1 < n + length_; ++j) {
            state = ((state << 1) | 1) & masks_[LetterAt(sequence, j)];
            if ((state & last) != 0) {
                // The match ends at j and starts at j - L + 1, 0-based.
                out.push_back(static_cast<int64_t>(j + 2 - length_));
            }
        }
    }

    void FindWithManyWords(const Sequence& sequence, std::vector<int64_t>& out) const {
        const std::size_t n = sequence.size();
        const uint64_t last = uint64_t{1} << ((length_ - 1) % kWordBits);
        std::vector<uint64_t> state(words_, 0);
        for (std::size_t j = 0; j + 1 < n + length_; ++j) {
            const uint64_t* mask = &masks_[LetterAt(sequence, j) * words_];
            uint64_t carry = 1;
            for (std::size_t w = 0; w < words_; ++w) {
                const uint64_t next = state[w] >> (kWordBits - 1);
                state[w] = ((state[w] << 1) | carry) & mask[w];
                carry = next;
            }
            if ((state[words_ - 1] & last) != 0) {
                out.push_back(static_cast<int64_t>(j + 2 - length_));
            }
        }
    }

    std::size_t length_;
    std::size_t words_;
    std::vector<uint64_t> masks_;
};

}  // namespace

void FindSites(std::string_view site, const Sequence& sequence, PositionTable& positions) {
    auto& entries = positions.entries;
    entries.resize(1);
    entries[0] = 0;
    if (site.empty() || site.size() > sequence.size()) {
        return;
    }
    SiteMatcher(site).FindAll(sequence, entries);
    const int64_t count = static_cast<int64_t>(entries.size()) - 1;
    entries[0] = count;
    if (count >= 1) {
        entries.push_back(entries[1] + static_cast<int64_t>(sequence.size()));
    }
}

}  // namespace tessaly
