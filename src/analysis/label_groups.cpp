// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/label_groups.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string_view>
#include <unordered_map>

namespace tessaly {

namespace {

std::string Joined(const std::vector<std::string>& parts, std::size_t count) {
    std::string text;
    for (std::size_t p = 0; p < count; ++p) {
        text += (p == 0 ? "" : ", ") + parts[p];
    }
    return text;
}

// Each entry's name once, in the order of its first site, with its number
// of sites when more than one.
std::vector<std::string> NamesWithCounts(const std::vector<LabelWish>& wishes,
                                         const std::vector<std::size_t>& order,
                                         const LabelRun& run) {
    std::vector<std::string> names;
    std::vector<std::size_t> counts;
    std::unordered_map<std::string_view, std::size_t> indexOf;
    for (std::size_t at = run.first; at <= run.last; ++at) {
        const std::string& name = wishes[order[at]].name;
        const auto [found, added] = indexOf.try_emplace(name, names.size());
        if (added) {
            names.push_back(name);
            counts.push_back(0);
        }
        ++counts[found->second];
    }
    for (std::size_t n = 0; n < names.size(); ++n) {
        if (counts[n] > 1) {
            names[n] += " x" + std::to_string(counts[n]);
        }
    }
    return names;
}

}  // namespace

std::vector<LabelRun> JoinClosestNeighbours(const std::vector<double>& places, std::size_t target) {
    const std::size_t count = places.size();
    if (count == 0) {
        return {};
    }
    // A run's gap to the next is always the gap between two neighbouring
    // places, so joining closest first until `target` runs remain joins
    // across the count - target smallest gaps, ties to the left first.
    const std::size_t joins = count - std::min(count, std::max<std::size_t>(target, 1));
    std::vector<std::size_t> gaps(count - 1);
    std::iota(gaps.begin(), gaps.end(), std::size_t{0});
    const auto gapAfter = [&](std::size_t p) { return std::abs(places[p + 1] - places[p]); };
    const auto smaller = [&](std::size_t a, std::size_t b) {
        const double first = gapAfter(a);
        const double second = gapAfter(b);
        return first < second || (first == second && a < b);
    };
    std::nth_element(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(joins), gaps.end(),
                     smaller);
    std::vector<bool> joined(count - 1, false);
    for (std::size_t j = 0; j < joins; ++j) {
        joined[gaps[j]] = true;
    }
    std::vector<LabelRun> runs;
    runs.reserve(count - joins);
    std::size_t first = 0;
    for (std::size_t p = 0; p + 1 < count; ++p) {
        if (!joined[p]) {
            runs.push_back({first, p});
            first = p + 1;
        }
    }
    runs.push_back({first, count - 1});
    return runs;
}

std::string RunText(const std::vector<LabelWish>& wishes, const std::vector<std::size_t>& order,
                    const LabelRun& run, double widest, const TextWidth& textWidth) {
    if (run.first == run.last) {
        return wishes[order[run.first]].text;
    }
    // No letter is drawn narrower than a pixel, so a text of more letters
    // than `widest` cannot fit: a genome's crowd of thousands of sites is
    // never joined whole to be measured.
    const auto fits = [&](const std::string& text) {
        return static_cast<double>(text.size()) <= widest && textWidth(text) <= widest;
    };
    std::string text;
    for (std::size_t at = run.first; at <= run.last && static_cast<double>(text.size()) <= widest;
         ++at) {
        text += (at == run.first ? "" : ", ") + wishes[order[at]].text;
    }
    if (fits(text)) {
        return text;
    }
    const std::vector<std::string> names = NamesWithCounts(wishes, order, run);
    text = Joined(names, names.size());
    if (names.size() == 1 || fits(text)) {
        return text;
    }
    // As many names as fit before "and K more", at least one; never longer
    // than the names themselves.
    const auto summary = [&](std::size_t shown) {
        return Joined(names, shown) + " and " + std::to_string(names.size() - shown) + " more";
    };
    std::size_t shown = names.size() - 1;
    while (shown > 1 && !fits(summary(shown))) {
        --shown;
    }
    const std::string shortened = summary(shown);
    return shortened.size() < text.size() ? shortened : text;
}

}  // namespace tessaly
