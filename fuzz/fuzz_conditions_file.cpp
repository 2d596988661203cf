// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the input as a conditions file, compares the entries with a plain
// reading of the same lines, and saves and reads them again: a file written
// from entries that were read must give back exactly those entries.

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "files/conditions_file.h"
#include "fuzz_input.h"

namespace {

using tessaly::EnzymeEntry;
using tessaly::fuzzing::Fail;
using tessaly::fuzzing::Quoted;

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    while (true) {
        const std::size_t tab = line.find('\t', from);
        fields.push_back(
            line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        if (tab == std::string::npos) {
            return fields;
        }
        from = tab + 1;
    }
}

// Every line whose first field is exactly "Yes" or "No" is one entry of the
// next four fields, a missing one empty.
std::vector<EnzymeEntry> PlainConditions(std::string_view bytes) {
    std::vector<EnzymeEntry> entries;
    for (const std::string& line : tessaly::fuzzing::PlainLines(bytes)) {
        std::vector<std::string> fields = Fields(line);
        if (fields[0] != "Yes" && fields[0] != "No") {
            continue;
        }
        fields.resize(std::max<std::size_t>(fields.size(), 5));
        entries.push_back({fields[1], fields[2], fields[3], fields[4], fields[0] == "Yes"});
    }
    return entries;
}

std::string Describe(const std::vector<EnzymeEntry>& entries) {
    std::string text = std::to_string(entries.size()) + " entries:";
    for (const auto& e : entries) {
        text += std::string(" [") + (e.checked ? "Yes" : "No") + " " + Quoted(e.name) + " " +
                Quoted(e.site) + " " + Quoted(e.minSize) + " " + Quoted(e.maxSize) + "]";
    }
    return text;
}

std::vector<EnzymeEntry> Read(const std::string& bytes) {
    std::istringstream in(bytes);
    return tessaly::ReadConditions(in);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<EnzymeEntry> entries = Read(bytes);
    const std::vector<EnzymeEntry> expected = PlainConditions(bytes);
    if (entries != expected) {
        Fail("ReadConditions gave " + Describe(entries) + "; the plain reading gives " +
             Describe(expected));
    }

    std::ostringstream out;
    tessaly::WriteConditions(out, tessaly::ConditionsList{entries, 0});
    const std::string written = out.str();
    if (!written.starts_with("Usage\tEnzyme\tSite\tMin. Size\tMax. Size\r\n") ||
        !written.ends_with("\r\n")) {
        Fail("WriteConditions wrote " + Quoted(written));
    }
    const std::vector<EnzymeEntry> again = Read(written);
    if (again != entries) {
        Fail("read " + Describe(entries) + ", wrote " + Quoted(written) + ", read back " +
             Describe(again));
    }
    return 0;
}
