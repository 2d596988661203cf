// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ladder_file.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>

#include "domain/parse_error.h"
#include "domain/text_case.h"
#include "files/file_streams.h"
#include "files/shipped_ladders_text.h"
#include "files/text_rules.h"

namespace tessaly {

namespace {

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A whole number of bp from 1 up that fits the sizes the gel draws.
std::optional<int64_t> LadderSize(std::string_view text) {
    if (!AllDigits(text) || text.size() > 10) {
        return std::nullopt;
    }
    const int64_t size = std::stoll(std::string(text));
    if (size < 1 || size > INT32_MAX) {
        return std::nullopt;
    }
    return size;
}

// Digits with at most one point among them, above 0.
std::optional<double> LadderMass(std::string_view text) {
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view part = point == std::string_view::npos ? "0" : text.substr(point + 1);
    if (!(AllDigits(whole) || (point == 0 && !part.empty())) || !AllDigits(part) ||
        text.size() > 16) {
        return std::nullopt;
    }
    const double mass = std::strtod(std::string(text).c_str(), nullptr);
    if (!(mass > 0.0)) {
        return std::nullopt;
    }
    return mass;
}

ParseError LineError(const std::string& path, std::size_t line, const std::string& why) {
    return ParseError("Cannot read file " + path + ": line " + std::to_string(line) + " " + why,
                      path, TextPlace{line, 0, 0});
}

Ladder ReadLadderLine(std::string_view line, const std::string& path, std::size_t number) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) {
        throw LineError(path, number, "has no tab between the ladder's name and its bands");
    }
    Ladder ladder{std::string(Trimmed(line.substr(0, tab))), {}};
    if (ladder.name.empty()) {
        throw LineError(path, number, "gives a ladder no name");
    }
    for (const std::string_view pair :
         SplitFields(line.substr(tab + 1), kBlanks, EmptyFields::Dropped)) {
        const std::size_t colon = pair.find(':');
        const auto size = LadderSize(pair.substr(0, colon));
        const auto mass =
            colon == std::string_view::npos ? std::nullopt : LadderMass(pair.substr(colon + 1));
        if (!size || !mass) {
            throw LineError(path, number,
                            "has '" + std::string(pair) +
                                "', which is no band SIZE:MASS (bp from 1 up, ng above 0)");
        }
        ladder.bands.push_back({*size, *mass});
    }
    if (ladder.bands.empty()) {
        throw LineError(path, number, "gives the ladder '" + ladder.name + "' no band");
    }
    std::sort(ladder.bands.begin(), ladder.bands.end(),
              [](const LadderBand& a, const LadderBand& b) { return a.size > b.size; });
    const auto twice = std::adjacent_find(
        ladder.bands.begin(), ladder.bands.end(),
        [](const LadderBand& a, const LadderBand& b) { return a.size == b.size; });
    if (twice != ladder.bands.end()) {
        throw LineError(path, number, "gives the size " + std::to_string(twice->size) + " twice");
    }
    return ladder;
}

}  // namespace

std::vector<Ladder> ReadLadders(std::istream& in, const std::string& path) {
    const std::string text(std::istreambuf_iterator<char>(in), {});
    std::vector<Ladder> ladders;
    std::map<std::string, std::size_t> lineOfName;
    std::size_t number = 0;
    for (const std::string_view line : CatalogueLines(text)) {
        ++number;
        if (Trimmed(line).empty() || line.starts_with('#')) {
            continue;
        }
        Ladder ladder = ReadLadderLine(line, path, number);
        const auto [earlier, added] = lineOfName.try_emplace(FoldAsciiCase(ladder.name), number);
        if (!added) {
            throw LineError(path, number,
                            "names the ladder '" + ladder.name + "' again (line " +
                                std::to_string(earlier->second) + ")");
        }
        ladders.push_back(std::move(ladder));
    }
    return ladders;
}

std::vector<Ladder> ReadLaddersFile(const std::string& path) {
    FileReadBuffer file(path);
    std::istream in(&file);
    return ReadLadders(in, path);
}

const std::vector<Ladder>& ShippedLadders() {
    static const std::vector<Ladder> ladders = [] {
        std::istringstream in{std::string(kShippedLaddersText)};
        return ReadLadders(in, "LADDERS.TXT");
    }();
    return ladders;
}

std::vector<Ladder> WithUserLadders(const std::vector<Ladder>& shipped,
                                    const std::vector<Ladder>& user) {
    std::vector<Ladder> ladders = shipped;
    for (const Ladder& own : user) {
        if (const Ladder* same = LadderNamed(ladders, own.name)) {
            ladders[static_cast<std::size_t>(same - ladders.data())] = own;
        } else {
            ladders.push_back(own);
        }
    }
    return ladders;
}

const Ladder* LadderNamed(const std::vector<Ladder>& ladders, const std::string& name) {
    const std::string folded = FoldAsciiCase(name);
    const auto found = std::find_if(ladders.begin(), ladders.end(), [&](const Ladder& ladder) {
        return FoldAsciiCase(ladder.name) == folded;
    });
    return found == ladders.end() ? nullptr : &*found;
}

const Ladder& FindLadder(const std::vector<Ladder>& ladders, const std::string& name) {
    if (const Ladder* ladder = LadderNamed(ladders, name)) {
        return *ladder;
    }
    std::string known;
    for (const Ladder& ladder : ladders) {
        known += (known.empty() ? "'" : ", '") + ladder.name + "'";
    }
    throw Error("There is no ladder named '" + name + "'; the ladders known are " + known);
}

}  // namespace tessaly
