// SPDX-License-Identifier: GPL-3.0-or-later
#include "domain/observed_bands.h"

#include <map>
#include <optional>

#include "domain/error.h"
#include "domain/parse_error.h"
#include "domain/size_rule.h"
#include "domain/text_case.h"

namespace tessaly {

namespace {

// The index of the first checked entry of each name, by folded name.
std::map<std::string, std::size_t> CheckedEntriesByName(const ConditionsList& conditions) {
    std::map<std::string, std::size_t> byName;
    for (std::size_t i = 0; i < conditions.entries.size(); ++i) {
        if (conditions.entries[i].checked) {
            byName.emplace(FoldAsciiCase(conditions.entries[i].name), i);
        }
    }
    return byName;
}

int32_t SizeOf(const ObservedBand& band, const std::string& source) {
    try {
        return ParseSize(band.size);
    } catch (const Error& error) {
        throw BandSizeError(source, band.line, error.Message());
    }
}

}  // namespace

std::vector<ObservedLane> MatchObservedBands(const std::vector<ObservedBand>& bands,
                                             const ConditionsList& conditions,
                                             const std::string& source) {
    const std::map<std::string, std::size_t> byName = CheckedEntriesByName(conditions);
    std::map<std::size_t, std::vector<int32_t>> sizesByEntry;
    for (const ObservedBand& band : bands) {
        const auto entry = byName.find(FoldAsciiCase(band.enzyme));
        if (entry == byName.end()) {
            throw UnknownBandEntryError(source, band.line, band.enzyme);
        }
        sizesByEntry[entry->second].push_back(SizeOf(band, source));
    }
    std::vector<ObservedLane> lanes;
    lanes.reserve(sizesByEntry.size());
    for (auto& [entryIndex, sizes] : sizesByEntry) {
        lanes.push_back({entryIndex, std::move(sizes)});
    }
    return lanes;
}

std::vector<int32_t> ReadTypedSizes(const std::string& text) {
    std::vector<int32_t> sizes;
    std::string size;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char c = i < text.size() ? text[i] : ' ';
        if (c == ' ' || c == '\t' || c == ',') {
            if (!size.empty()) {
                sizes.push_back(ParseSize(size));
            }
            size.clear();
        } else {
            size += c;
        }
    }
    return sizes;
}

}  // namespace tessaly
