// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the inputs of the end-to-end comparison: a random sequence file and
// the conditions file of every catalogue entry that cuts it, each with a
// window that keeps every fragment. bench/run then times tessaly-cli and
// the peers on the same files.
//
// usage: end_to_end_inputs LENGTH CATALOGUE SEQUENCE_OUT CONDITIONS_OUT

#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "bench_conditions.h"
#include "bench_data.h"
#include "files/conditions_file.h"
#include "files/enzyme_list_file.h"

namespace {

constexpr uint64_t kSeed = 0x20261216u;
constexpr std::size_t kLettersPerLine = 60;

void WriteSequence(const std::string& path, const tessaly::Sequence& letters) {
    std::ofstream out(path, std::ios::binary);
    for (std::size_t at = 0; at < letters.size(); at += kLettersPerLine) {
        out << letters.substr(at, kLettersPerLine) << "\r\n";
    }
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fputs("usage: end_to_end_inputs LENGTH CATALOGUE SEQUENCE_OUT CONDITIONS_OUT\n",
                   stderr);
        return 2;
    }
    try {
        const tessaly::Sequence sequence = tessaly::bench::RandomBases(std::stoul(argv[1]), kSeed);
        tessaly::ConditionsList catalogue;
        tessaly::ReadEnzymeList(argv[2], catalogue);
        const tessaly::ConditionsList cutting =
            tessaly::bench::EveryCuttingEntry(sequence, catalogue);
        WriteSequence(argv[3], sequence);
        tessaly::WriteConditionsFile(argv[4], cutting);
        std::printf("%zu of %zu entries cut\n", cutting.entries.size(), catalogue.entries.size());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
