// SPDX-License-Identifier: GPL-3.0-or-later
// Holds every way of searching a site (the default entry points, each
// kernel, the base bitmaps at each vector level, and the one pass of many
// sites, split in two parts) to the plain search of
// tests/support/oracles.h, on one table reused from call to call.
//
// Input: a mode byte, the site's length, an offset, one byte per site
// letter, then the sequence, four bases a byte, of which the first
// kMostSequenceBytes are read. Mode bits 0-1 may extend the sequence to
// 1024 bases or more (at most 3071), where the bitmaps, the one pass and
// whole vector blocks come into play; bit 2 makes the site a copy of the
// sequence from the offset on, so that it occurs, except for the letters
// whose byte is 160 or more, which are taken from the letter table. Bits
// 3-4 and 5-6 choose the kernel and the bitmaps' vector level held to the
// plain search besides the default entry points: each input pays for one
// of each, and the inputs between them try them all.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "analysis/base_bitmaps.h"
#include "analysis/site_finder.h"
#include "analysis/site_word_index.h"
#include "fuzz_input.h"
#include "plain_models.h"

namespace {

using tessaly::BaseBitmaps;
using tessaly::PositionTable;
using tessaly::Sequence;
using tessaly::fuzzing::Fail;
using tessaly::fuzzing::InputBytes;
using tessaly::fuzzing::Quoted;

constexpr char kBases[] = "ACGT";

// Longer sequences find nothing new and cost every search they pass through.
constexpr std::size_t kMostSequenceBytes = 512;

// The IUPAC codes, with the plain bases twice as likely, and a few letters
// that accept nothing but themselves.
constexpr std::string_view kSiteLetters = "ACGTACGTRYMKSWHBVDNacgtnUX*";

Sequence DecodeBases(std::string_view bytes) {
    Sequence bases;
    for (char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        for (int shift = 0; shift < 8; shift += 2) {
            bases += kBases[(value >> shift) & 3];
        }
    }
    return bases;
}

// Repeats the bases up to `length`, each copy shifted one base further
// (A to C, C to G, ...), so that the long sequence is not simply periodic.
Sequence Extend(const Sequence& bases, std::size_t length) {
    if (bases.empty()) {
        return bases;
    }
    Sequence sequence(length, 'A');
    for (std::size_t i = 0; i < length; ++i) {
        const char base = bases[i % bases.size()];
        const std::size_t index = base == 'A' ? 0 : base == 'C' ? 1 : base == 'G' ? 2 : 3;
        sequence[i] = kBases[(index + i / bases.size()) % 4];
    }
    return sequence;
}

std::string Describe(const std::vector<int64_t>& table) {
    std::string text = "{";
    for (std::size_t i = 0; i < table.size() && i < 40; ++i) {
        text += (i == 0 ? "" : ",") + std::to_string(table[i]);
    }
    return text + (table.size() > 40 ? ",...}" : "}");
}

void Compare(const char* way, const PositionTable& table, const std::vector<int64_t>& expected,
             const std::string& site, const Sequence& sequence) {
    if (table.entries != expected) {
        Fail(std::string(way) + ": site " + Quoted(site) + " in " +
             std::to_string(sequence.size()) + " bases " + Quoted(sequence, 80) + " gave " +
             Describe(table.entries) + ", expected " + Describe(expected));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    InputBytes input(data, size);
    const uint8_t mode = input.Byte();
    const uint8_t lengthByte = input.Byte();
    const std::size_t length = lengthByte < 224 ? lengthByte % 24 : input.Number(24, 300);
    const uint32_t offset = input.Number(0, 65535);
    const std::string_view siteBytes = input.Take(length);
    Sequence sequence = DecodeBases(input.Take(kMostSequenceBytes));
    if ((mode & 3) == 1) {
        sequence = Extend(sequence, 1024 + (offset % 1024));
    } else if ((mode & 3) == 3) {
        sequence = Extend(sequence, 1024 + offset % 2048);
    }

    std::string site(length, 'A');
    for (std::size_t k = 0; k < length; ++k) {
        const auto byte = static_cast<unsigned char>(k < siteBytes.size() ? siteBytes[k] : 0);
        const bool copy = (mode & 4) != 0 && !sequence.empty() && byte < 160;
        site[k] = copy ? sequence[(offset + k) % sequence.size()]
                       : kSiteLetters[byte % kSiteLetters.size()];
    }

    std::vector<int64_t> expected = tessaly::fuzzing::PlainSiteStarts(site, sequence);
    expected.insert(expected.begin(), static_cast<int64_t>(expected.size()));
    if (expected.size() > 1) {
        expected.push_back(expected[1] + static_cast<int64_t>(sequence.size()));
    }

    PositionTable table;
    tessaly::FindSites(site, sequence, table);
    Compare("FindSites", table, expected, site, sequence);
    tessaly::FindSites(site, sequence, nullptr, table);
    Compare("FindSites without bitmaps", table, expected, site, sequence);
    const std::vector<tessaly::SearchKernel> kernels = tessaly::AvailableKernels();
    const tessaly::SearchKernel kernel = kernels[((mode >> 3) & 3) % kernels.size()];
    tessaly::FindSitesUsing(kernel, site, sequence, table);
    Compare(("kernel " + std::to_string(static_cast<int>(kernel))).c_str(), table, expected, site,
            sequence);

    if (tessaly::SiteWordIndex::Reads(sequence) && tessaly::SiteWordIndex::Serves(site)) {
        // Beside its reverse complement, whose words share the index; the
        // pass split where the offset says.
        const std::string complement = tessaly::ReverseComplement(site);
        const tessaly::SiteWordIndex index({site, complement});
        const tessaly::BaseSetText text = index.TextFor(sequence);
        const auto n = static_cast<int64_t>(sequence.size());
        const int64_t split = offset % (index.WordPositions(n) + 1);
        table.entries.assign(1, 0);
        PositionTable other;
        index.FindBetween(text, n, 0, split, {&table.entries, &other.entries});
        index.FindBetween(text, n, split, index.WordPositions(n), {&table.entries, &other.entries});
        tessaly::CloseTable(sequence, table);
        Compare("one pass", table, expected, site, sequence);
    }

    const std::optional<BaseBitmaps> bitmaps = BaseBitmaps::Build(sequence);
    if (!bitmaps) {
        return 0;
    }
    if (bitmaps->SequenceLength() != sequence.size()) {
        Fail("bitmaps of " + std::to_string(sequence.size()) + " bases hold " +
             std::to_string(bitmaps->SequenceLength()));
    }
    tessaly::FindSites(site, sequence, &*bitmaps, table);
    Compare("FindSites with bitmaps", table, expected, site, sequence);
    if (site.size() <= BaseBitmaps::kLongestSite) {
        const std::vector<tessaly::VectorLevel> levels = tessaly::AvailableVectorLevels();
        const tessaly::VectorLevel level = levels[((mode >> 5) & 3) % levels.size()];
        tessaly::FindSitesUsing(level, site, *bitmaps, sequence, table);
        Compare(("bitmaps at level " + std::to_string(static_cast<int>(level))).c_str(), table,
                expected, site, sequence);
    }
    return 0;
}
