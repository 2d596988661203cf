// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the input as a record's header and sequence letters, as the record
// splitter hands them over: its name, topology and features, and the
// record taken as the loader takes it. Feature stretches must lie inside
// the sequence, ascending; a taken record must hold as many letters as it
// was given, each A, C, G or T, and anything else must be refused with an
// error.
//
// Input: a format byte (GenBank, EMBL or FASTA by its value modulo 3), two
// bytes of sequence length (low first), then the header; the letters are
// the header's own last `length` bytes, so that refusals and acceptances
// both come up.

#include <cstdint>
#include <string>
#include <vector>

#include "domain/error.h"
#include "files/record_header.h"
#include "files/sequence_file.h"
#include "fuzz_input.h"

namespace {

using tessaly::fuzzing::Fail;

tessaly::SequenceFormat FormatOf(uint8_t byte) {
    switch (byte % 3) {
        case 0:
            return tessaly::SequenceFormat::GenBank;
        case 1:
            return tessaly::SequenceFormat::Embl;
        default:
            return tessaly::SequenceFormat::Fasta;
    }
}

void CheckFeatures(const std::vector<tessaly::Feature>& features, int32_t length) {
    for (const tessaly::Feature& feature : features) {
        int32_t before = 0;
        for (const tessaly::Region& span : feature.spans) {
            if (span.First < 1 || span.First > span.Last || span.Last > length ||
                span.First < before) {
                Fail("a feature stretch outside the sequence or out of order");
            }
            before = span.First;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const tessaly::SequenceFormat format = FormatOf(data[0]);
    const auto length = static_cast<int32_t>(data[1] | (data[2] << 8));
    const std::string header(reinterpret_cast<const char*>(data + 3), size - 3);
    (void)tessaly::RecordName(header, format);
    (void)tessaly::RecordTopology(header, format);
    CheckFeatures(tessaly::RecordFeatures(header, format, length), length);

    const std::size_t taken =
        std::min<std::size_t>(header.size(), static_cast<std::size_t>(length));
    const std::vector<tessaly::RecordText> records{{header, header.substr(header.size() - taken)}};
    tessaly::Sequence sequence;
    tessaly::SequenceFacts facts;
    try {
        tessaly::TakeRecord(records, 0, format, "fuzz", sequence, facts);
    } catch (const tessaly::Error&) {
        return 0;
    }
    if (sequence.size() != taken) {
        Fail("a taken record lost or gained letters");
    }
    for (const char letter : sequence) {
        if (letter != 'A' && letter != 'C' && letter != 'G' && letter != 'T') {
            Fail("a taken record holds a letter other than A, C, G or T");
        }
    }
    CheckFeatures(facts.features, static_cast<int32_t>(sequence.size()));
    return 0;
}
