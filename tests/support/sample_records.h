// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The sample plasmids of examples/SEQ, loaded as the program loads them,
// each with the topology its file gives: real letters for experiments that
// should not rest on random ones.

#include <string>
#include <vector>

#include "domain/digest_options.h"
#include "domain/progress_sink.h"
#include "domain/sequence.h"
#include "domain/sequence_record.h"
#include "files/record_splitter.h"
#include "files/sequence_file.h"

namespace tessaly::testing {

struct SampleRecord {
    std::string name{};
    Sequence letters{};
    DigestOptions digest{};  // the record's topology, one strand
};

// Distinct molecules only: PBAD30.gb and PBAD30.fasta repeat PBAD30.SEQ.
inline constexpr const char* kSamplePlasmids[] = {"PBAD30.SEQ", "PPCP1.SEQ", "ADDGENE39296.SEQ",
                                                  "PBR322.gb"};

inline SampleRecord LoadSampleRecord(const std::string& folder, const std::string& name) {
    SampleRecord record{.name = name};
    SequenceFacts facts;
    NullProgressSink quiet;
    LoadSequenceFile(
        folder + "/" + name, [](const auto&) { return std::size_t{0}; }, record.letters, facts,
        quiet);
    record.digest.linear = facts.topology == Topology::Linear;
    return record;
}

// The sample plasmids of `examples`/SEQ; a tree built without the record
// formats leaves out those kept as records.
inline std::vector<SampleRecord> SamplePlasmids(const std::string& examples) {
    std::vector<SampleRecord> records;
    for (const std::string name : kSamplePlasmids) {
        if (ReadsRecordFormats() || name.ends_with(".SEQ")) {
            records.push_back(LoadSampleRecord(examples + "/SEQ", name));
        }
    }
    return records;
}

}  // namespace tessaly::testing
