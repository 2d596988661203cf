// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the input as an enzyme catalogue and compares the entries with a
// plain pairing of its lines: a name line then a site line, the end tested
// only after each pair, so an empty file still gives one empty entry.

#include <sstream>
#include <string>
#include <vector>

#include "files/enzyme_list_file.h"
#include "fuzz_input.h"

namespace {

using tessaly::EnzymeEntry;
using tessaly::fuzzing::Quoted;

std::vector<EnzymeEntry> PlainPairs(std::string_view bytes) {
    const std::vector<std::string> lines = tessaly::fuzzing::PlainLines(bytes);
    std::vector<EnzymeEntry> entries;
    std::size_t next = 0;
    auto line = [&] { return next < lines.size() ? lines[next++] : std::string(); };
    do {
        std::string name = line();
        std::string site = line();
        entries.push_back({name, site, "0", "0", false});
    } while (next < lines.size());
    return entries;
}

std::string Describe(const std::vector<EnzymeEntry>& entries) {
    std::string text = std::to_string(entries.size()) + " entries:";
    for (const auto& e : entries) {
        text += " [" + Quoted(e.name) + " " + Quoted(e.site) + " " + Quoted(e.minSize) + " " +
                Quoted(e.maxSize) + (e.checked ? " checked]" : "]");
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::istringstream in(bytes);
    std::vector<EnzymeEntry> entries;
    tessaly::ReadEnzymes(in, entries);
    const std::vector<EnzymeEntry> expected = PlainPairs(bytes);
    if (entries != expected) {
        tessaly::fuzzing::Fail("ReadEnzymes gave " + Describe(entries) +
                               "; the plain pairing gives " + Describe(expected));
    }
    return 0;
}
