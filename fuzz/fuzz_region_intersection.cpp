// SPDX-License-Identifier: GPL-3.0-or-later
// Holds IntersectRegions (both forms, and the distinct one) to the plain
// nested loop of tests/support/oracles.h on two decoded chains, and, when the
// mode byte is odd, a whole BuildRegions (written and distinct) to the plain
// build on a decoded sequence and conditions list; the distinct results to
// the plain ones with their runs of equal neighbours collapsed. The plain
// models come through plain_models.h, built without coverage.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "analysis/region_builder.h"
#include "domain/error.h"
#include "domain/size_rule.h"
#include "fuzz_input.h"
#include "plain_models.h"

namespace {

using tessaly::ConditionsList;
using tessaly::EnzymeEntry;
using tessaly::RegionList;
using tessaly::Sequence;
using tessaly::fuzzing::Describe;
using tessaly::fuzzing::Fail;
using tessaly::fuzzing::InputBytes;
using tessaly::fuzzing::Quoted;

// Both chains are drawn over the same range of positions, and both counts are taken before either
// chain, so a change to the order or width of these draws gives saved inputs another meaning. One
// plain result then serves as the yardstick for all three calls.
void CheckIntersection(InputBytes& input) {
    const uint8_t reach = input.Byte();
    // Three quarters of the byte values keep positions within 48, so that up to 40 regions a side
    // crowd together and often share ends. The rest go up to the largest int32_t, where a position
    // takes four input bytes instead of one.
    const uint32_t maxPosition = reach < 192 ? input.Number(1, 48) : input.Number(1, 2147483647);
    const std::size_t currentCount = input.Number(0, 40);
    const std::size_t fragmentCount = input.Number(0, 40);
    const RegionList current = tessaly::fuzzing::DecodeChain(input, maxPosition, currentCount);
    const RegionList fragments = tessaly::fuzzing::DecodeChain(input, maxPosition, fragmentCount);
    const RegionList expected = tessaly::fuzzing::PlainIntersection(current, fragments);

    // The call writes its result over its first argument, so each form starts from its own copy of
    // the chain.
    RegionList result = current;
    tessaly::IntersectRegions(result, fragments);
    RegionList reused = current;
    RegionList scratch = fragments;  // holds stale regions, as between two steps of a build
    tessaly::IntersectRegions(reused, fragments, scratch);
    // Going through the addresses lets the message tell which of the two forms disagreed.
    for (const RegionList* got : {&result, &reused}) {
        if (*got != expected) {
            Fail(std::string(got == &result ? "IntersectRegions" : "IntersectRegions (scratch)") +
                 " of " + Describe(current) + " and " + Describe(fragments) + " gave " +
                 Describe(*got) + ", expected " + Describe(expected));
        }
    }
    RegionList distinct = current;
    // The scratch list goes in again just as the previous call left it.
    tessaly::IntersectRegions(distinct, fragments, scratch, {.distinct = true});
    if (distinct != tessaly::fuzzing::PlainCollapsed(expected)) {
        Fail("IntersectRegions (distinct) of " + Describe(current) + " and " + Describe(fragments) +
             " gave " + Describe(distinct) + ", expected " +
             Describe(tessaly::fuzzing::PlainCollapsed(expected)));
    }
}

// Each plain base stands here twice, so 8 of the 14 places give A, C, G or T and the others a
// letter for several bases.
constexpr std::string_view kSiteLetters = "ACGTACGTRYSWNN";
// Size texts at the edge of the size rule. Nothing here says which of them are valid:
// ExpectedFailure asks ParseSize.
constexpr std::string_view kOddSizes[] = {"", "x", " 3", "3 ", "+2", "$10", "-1", "2147483647"};

// Stretches at most 64 input bytes over the whole sequence. Each pass over them reads the next two
// bits of every byte, and after four passes the letters repeat. The single byte 0x1B gives 3, 2,
// 1, 0 and so TGCATGCA and on; with no bytes left the sequence stays all A.
Sequence DecodeSequence(InputBytes& input) {
    const std::size_t length = input.Byte() < 32 ? input.Number(1024, 1600) : input.Number(0, 96);
    const std::string_view bytes = input.Take(input.Number(0, 64));
    Sequence sequence(length, 'A');
    for (std::size_t i = 0; i < length && !bytes.empty(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i % bytes.size()]);
        sequence[i] = "ACGT"[(byte >> (2 * (i / bytes.size() % 4))) & 3];
    }
    return sequence;
}

// Kinds 240 to 255 reach each of the eight odd texts twice. Otherwise the size runs to two past
// the sequence length: for 96 bases, 0 to 98, so limits no fragment can reach come up too.
std::string DecodeSize(InputBytes& input, std::size_t length) {
    const uint8_t kind = input.Byte();
    if (kind >= 240) {
        return std::string(kOddSizes[kind % std::size(kOddSizes)]);
    }
    return std::to_string(input.Number(0, static_cast<uint32_t>(length) + 2));
}

// Minimum and maximum are drawn independently, so the minimum may be the larger, and a site may
// have no letters. The names must begin with E, because CheckBuild looks for that in error
// messages.
ConditionsList DecodeConditions(InputBytes& input, std::size_t length) {
    ConditionsList conditions;
    const std::size_t count = input.Number(0, 5);
    for (std::size_t e = 0; e < count; ++e) {
        EnzymeEntry entry;
        entry.name = "E" + std::to_string(e);
        entry.checked = input.Byte() < 192;
        const std::size_t siteLength = input.Number(0, 6);
        for (std::size_t k = 0; k < siteLength; ++k) {
            entry.site += kSiteLetters[input.Byte() % kSiteLetters.size()];
        }
        entry.minSize = DecodeSize(input, length);
        entry.maxSize = DecodeSize(input, length);
        conditions.entries.push_back(entry);
    }
    return conditions;
}

// The error the build must stop with, if any: the first checked entry whose
// min size, then max size, fails the size rule, or whose site is empty.
std::optional<std::string> ExpectedFailure(const ConditionsList& conditions) {
    // The answer has three forms: no value when the build must succeed, an exact message for a bad
    // size, and an empty string when only the naming of the entry is checked. Unchecked entries
    // are passed over, however bad their sizes or site.
    for (const EnzymeEntry& entry : conditions.entries) {
        if (!entry.checked) {
            continue;
        }
        try {
            // Only the throw matters here. Minimum goes before maximum, since with both bad the
            // first one's message is the one expected.
            tessaly::ParseSize(entry.minSize);
            tessaly::ParseSize(entry.maxSize);
        } catch (const tessaly::Error& error) {
            return error.Message();
        }
        if (entry.site.empty()) {
            return std::string();  // any error naming the entry
        }
    }
    return std::nullopt;
}

std::string Describe(const ConditionsList& conditions) {
    std::string text;
    for (const EnzymeEntry& e : conditions.entries) {
        text += std::string(" [") + (e.checked ? "Yes " : "No ") + Quoted(e.site) + " " +
                Quoted(e.minSize) + " " + Quoted(e.maxSize) + "]";
    }
    return text;
}

// The sequence comes first because its length bounds the sizes in the conditions. The expected
// failure is worked out before the build runs, so that an error and a normal return can both be
// judged against it.
void CheckBuild(InputBytes& input) {
    const Sequence sequence = DecodeSequence(input);
    const ConditionsList conditions = DecodeConditions(input, sequence.size());
    const std::string what = "BuildRegions on " + std::to_string(sequence.size()) + " bases " +
                             Quoted(sequence, 80) + " with" + Describe(conditions);
    const std::optional<std::string> failure = ExpectedFailure(conditions);
    RegionList result;
    try {
        result = tessaly::BuildRegions(sequence, conditions);
    } catch (const tessaly::Error& error) {
        if (!failure) {
            Fail(what + " failed with " + Quoted(error.Message()));
        }
        if (!failure->empty() && error.Message() != *failure) {
            Fail(what + " failed with " + Quoted(error.Message()) + ", expected " +
                 Quoted(*failure));
        }
        // This finds the opening quote and first letter of a decoded name, so it shows that some
        // entry is named, not which one.
        if (failure->empty() && error.Message().find("'E") == std::string::npos) {
            Fail(what + " failed without naming the entry: " + Quoted(error.Message()));
        }
        return;
    }
    if (failure) {
        Fail(what + " gave " + Describe(result) + ", expected the error " + Quoted(*failure));
    }
    const RegionList expected = tessaly::fuzzing::PlainBuild(sequence, conditions);
    if (result != expected) {
        Fail(what + " gave " + Describe(result) + ", expected " + Describe(expected));
    }
    // The distinct build runs only once the written one has matched, and is held to that same
    // plain result, collapsed.
    const RegionList distinct = tessaly::BuildRegions(sequence, conditions, {.distinct = true});
    if (distinct != tessaly::fuzzing::PlainCollapsed(expected)) {
        Fail(what + " (distinct) gave " + Describe(distinct) + ", expected " +
             Describe(tessaly::fuzzing::PlainCollapsed(expected)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    InputBytes input(data, size);
    // An empty input yields 0 here and so goes to the intersection check, with two empty chains.
    if ((input.Byte() & 1) == 0) {
        CheckIntersection(input);
    } else {
        CheckBuild(input);
    }
    return 0;
}
