// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/site_finder.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "analysis/site_letters.h"

namespace tessaly {

namespace {

// Empties the table; false when the site cannot occur at all.
bool StartTable(std::string_view site, const Sequence& sequence, PositionTable& positions) {
    positions.entries.resize(1);
    positions.entries[0] = 0;
    positions.linear = false;
    return !site.empty() && site.size() <= sequence.size();
}

constexpr std::array<char, 256> MakeComplements() {
    std::array<char, 256> table{};
    for (std::size_t byte = 0; byte < table.size(); ++byte) {
        table[byte] = static_cast<char>(byte);
    }
    constexpr std::string_view pairs = "ATCGRYKMBVDH";
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
        table[static_cast<unsigned char>(pairs[i])] = pairs[i + 1];
        table[static_cast<unsigned char>(pairs[i + 1])] = pairs[i];
    }
    return table;
}

constexpr std::array<char, 256> kComplements = MakeComplements();

// Adds the starts of `other` to those of `positions`, each start once.
void UniteStarts(PositionTable& positions, const PositionTable& other, const Sequence& sequence) {
    auto& entries = positions.entries;
    const auto starts = [](const PositionTable& table) {
        const auto begin = table.entries.begin() + 1;
        return std::pair(begin, begin + table.Count());
    };
    const auto [firstBegin, firstEnd] = starts(positions);
    const auto [otherBegin, otherEnd] = starts(other);
    std::vector<int64_t> united{0};
    united.reserve(static_cast<std::size_t>(positions.Count() + other.Count() + 2));
    std::set_union(firstBegin, firstEnd, otherBegin, otherEnd, std::back_inserter(united));
    entries.swap(united);
    CloseTable(sequence, positions);
}

// Drops the occurrences that run across the end, which are the last ones.
void KeepWithinEnds(std::size_t siteLength, const Sequence& sequence, PositionTable& positions) {
    auto& entries = positions.entries;
    const auto lastStart = static_cast<int64_t>(sequence.size() - siteLength + 1);
    const auto begin = entries.begin() + 1;
    const auto end = std::upper_bound(begin, begin + positions.Count(), lastStart);
    entries.erase(end, entries.end());
    CloseTable(sequence, positions);
}

}  // namespace

void CloseTable(const Sequence& sequence, PositionTable& positions) {
    auto& entries = positions.entries;
    const int64_t count = static_cast<int64_t>(entries.size()) - 1;
    entries[0] = count;
    if (count >= 1) {
        entries.push_back(entries[1] + static_cast<int64_t>(sequence.size()));
    }
}

void ReadAsDigest(std::string_view site, const Sequence& sequence, const PositionTable* complement,
                  PositionTable& positions, const DigestOptions& digest) {
    if (digest.bothStrands && complement != nullptr) {
        UniteStarts(positions, *complement, sequence);
    }
    if (digest.linear && positions.Count() > 0) {
        KeepWithinEnds(site.size(), sequence, positions);
    }
    positions.linear = digest.linear;
}

std::string ReverseComplement(std::string_view site) {
    std::string complement(site.rbegin(), site.rend());
    for (char& letter : complement) {
        letter = kComplements[static_cast<unsigned char>(letter)];
    }
    return complement;
}

void FindSites(std::string_view site, const Sequence& sequence, const BaseBitmaps* bitmaps,
               PositionTable& positions, const DigestOptions& digest) {
    FindSites(site, sequence, bitmaps, positions);
    PositionTable other;
    const PositionTable* complement = nullptr;
    if (digest.bothStrands) {
        const std::string reverse = ReverseComplement(site);
        if (reverse != site) {
            FindSites(reverse, sequence, bitmaps, other);
            complement = &other;
        }
    }
    ReadAsDigest(site, sequence, complement, positions, digest);
}

void FindSites(std::string_view site, const Sequence& sequence, PositionTable& positions) {
    FindSitesUsing(FastestKernel(), site, sequence, positions);
}

void FindSites(std::string_view site, const Sequence& sequence, const BaseBitmaps* bitmaps,
               PositionTable& positions) {
    if (bitmaps != nullptr && bitmaps->Serves(site)) {
        FindSitesUsing(BestVectorLevel(), site, *bitmaps, sequence, positions);
    } else {
        FindSites(site, sequence, positions);
    }
}

void FindSitesUsing(VectorLevel level, std::string_view site, const BaseBitmaps& bitmaps,
                    const Sequence& sequence, PositionTable& positions) {
    if (StartTable(site, sequence, positions)) {
        bitmaps.FindAll(level, site, positions.entries);
    }
    CloseTable(sequence, positions);
}

void FindSitesUsing(SearchKernel kernel, std::string_view site, const Sequence& sequence,
                    PositionTable& positions) {
    if (!StartTable(site, sequence, positions)) {
        return;
    }
    auto& entries = positions.entries;
    const SiteLetters letters(site);
    const auto anchors = kernel == SearchKernel::ShiftAnd ? std::nullopt : ChooseAnchors(site);
    if (anchors) {
        FindAllAnchored(kernel, letters, *anchors, sequence, entries);
    } else {
        FindAllShiftAnd(letters, sequence, entries);
    }
    CloseTable(sequence, positions);
}

}  // namespace tessaly
