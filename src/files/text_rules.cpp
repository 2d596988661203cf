// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/text_rules.h"

namespace tessaly {

namespace {

constexpr int kCarriageReturn = '\r';
constexpr int kLineFeed = '\n';
constexpr int kEndOfFileMark = 26;

}  // namespace

bool LineReader::AtEnd() {
    if (!ended_) {
        const int next = source_.sgetc();
        ended_ = next == std::streambuf::traits_type::eof() || next == kEndOfFileMark;
    }
    return ended_;
}

std::string LineReader::ReadLine() {
    std::string line;
    while (!AtEnd()) {
        const int c = source_.sbumpc();
        if (c == kCarriageReturn) {
            if (source_.sgetc() == kLineFeed) {
                source_.sbumpc();
            }
            break;
        }
        line.push_back(static_cast<char>(c));
    }
    return line;
}

std::vector<std::string_view> RecordLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

std::vector<std::string_view> CatalogueLines(std::string_view text) {
    text = text.substr(0, text.find(static_cast<char>(kEndOfFileMark)));
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') {
            continue;
        }
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
        }
        start = i + 1;
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

std::string_view Trimmed(std::string_view text, std::string_view blanks) {
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::string_view NextField(std::string_view& text, std::string_view separators) {
    const std::size_t at = text.find_first_of(separators);
    const std::string_view field = text.substr(0, at);
    text.remove_prefix(at == std::string_view::npos ? text.size() : at + 1);
    return field;
}

std::vector<std::string_view> SplitFields(std::string_view text, std::string_view separators,
                                          EmptyFields empty) {
    std::vector<std::string_view> fields;
    if (empty == EmptyFields::Kept) {
        bool last = false;
        while (!last) {
            last = text.find_first_of(separators) == std::string_view::npos;
            fields.push_back(NextField(text, separators));
        }
        return fields;
    }
    while (!text.empty()) {
        const std::string_view field = NextField(text, separators);
        if (!field.empty()) {
            fields.push_back(field);
        }
    }
    return fields;
}

}  // namespace tessaly
