// SPDX-License-Identifier: GPL-3.0-or-later
#include "domain/conditions_rules.h"

#include <algorithm>
#include <cassert>
#include <numeric>
#include <string_view>
#include <unordered_set>

#include "domain/size_rule.h"
#include "domain/text_case.h"

namespace tessaly {

namespace {

int Sign(int value) {
    return (value > 0) - (value < 0);
}

int CompareBytes(std::string_view first, std::string_view second) {
    // char_traits<char> compares as unsigned char, like memcmp.
    return Sign(first.compare(second));
}

int CompareIntegers(int32_t first, int32_t second) {
    return (first > second) - (first < second);
}

const std::string& SizeText(const EnzymeEntry& entry, int column) {
    return column == 2 ? entry.minSize : entry.maxSize;
}

// Every caller passes one of the list's own columns; another is a
// programming error, not something to show the user.
void CheckColumn([[maybe_unused]] int column) {
    assert(column >= 0 && column < kColumnCount && "no such column");
}

std::vector<std::size_t> OrderOfTexts(const ConditionsList& list, int column) {
    std::vector<std::size_t> order(list.entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return CompareEntries(column, list.entries[a], list.entries[b]) < 0;
    });
    return order;
}

// Every size is converted before the sort starts, so a bad text raises its
// error while the list is still untouched.
std::vector<std::size_t> OrderOfSizes(const ConditionsList& list, int column) {
    std::vector<int32_t> keys;
    keys.reserve(list.entries.size());
    for (const auto& entry : list.entries) {
        keys.push_back(ParseSize(SizeText(entry, column)));
    }
    std::vector<std::size_t> order(list.entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    return order;
}

}  // namespace

int CompareEntries(int column, const EnzymeEntry& first, const EnzymeEntry& second) {
    CheckColumn(column);
    switch (column) {
        case 0:
            return CompareBytes(first.name, second.name);
        case 1:
            return CompareBytes(first.site, second.site);
        default: {
            const int32_t firstSize = ParseSize(SizeText(first, column));
            const int32_t secondSize = ParseSize(SizeText(second, column));
            return CompareIntegers(firstSize, secondSize);
        }
    }
}

std::vector<std::size_t> OrderByColumn(ConditionsList& list, int column) {
    CheckColumn(column);
    // The column is recorded first, whatever the ordering then meets.
    list.sortColumn = column;
    if (list.entries.size() < 2) {
        // Nothing to compare, so nothing is converted and nothing can fail.
        return std::vector<std::size_t>(list.entries.size(), 0);
    }
    auto order = column < 2 ? OrderOfTexts(list, column) : OrderOfSizes(list, column);
    std::vector<EnzymeEntry> ordered;
    ordered.reserve(order.size());
    for (std::size_t from : order) {
        ordered.push_back(std::move(list.entries[from]));
    }
    list.entries = std::move(ordered);
    return order;
}

void ToggleAllChecks(ConditionsList& list) {
    const bool anyUnchecked = std::any_of(list.entries.begin(), list.entries.end(),
                                          [](const EnzymeEntry& e) { return !e.checked; });
    for (auto& entry : list.entries) {
        entry.checked = anyUnchecked;
    }
}

void ToggleChecksAmong(ConditionsList& list, const std::vector<bool>& among) {
    bool anyUnchecked = false;
    for (std::size_t i = 0; i < list.entries.size() && i < among.size(); ++i) {
        anyUnchecked = anyUnchecked || (among[i] && !list.entries[i].checked);
    }
    for (std::size_t i = 0; i < list.entries.size() && i < among.size(); ++i) {
        if (among[i]) {
            list.entries[i].checked = anyUnchecked;
        }
    }
}

void DeleteSelectedEntries(ConditionsList& list, const std::vector<bool>& selected) {
    std::vector<EnzymeEntry> kept;
    kept.reserve(list.entries.size());
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        if (i >= selected.size() || !selected[i]) {
            kept.push_back(std::move(list.entries[i]));
        }
    }
    list.entries = std::move(kept);
}

void AddChosenEntries(const ConditionsList& chooser, ConditionsList& conditions) {
    std::unordered_set<std::string> present;
    for (const auto& entry : conditions.entries) {
        present.insert(FoldAsciiCase(entry.name));
    }
    for (const auto& chosen : chooser.entries) {
        if (!chosen.checked || !present.insert(FoldAsciiCase(chosen.name)).second) {
            continue;
        }
        conditions.entries.push_back({chosen.name, chosen.site, "0", "0", false});
    }
}

}  // namespace tessaly
