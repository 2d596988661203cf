// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/fragment_report.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "files/atomic_file.h"
#include "files/text_output.h"

namespace tessaly {

std::vector<std::vector<std::string>> RegionTableRows(const RegionList& regions) {
    std::vector<std::vector<std::string>> rows;
    rows.reserve(regions.size());
    std::size_t number = 0;
    for (const Region& region : regions) {
        rows.push_back(
            {std::to_string(++number), std::to_string(region.First), std::to_string(region.Last)});
    }
    return rows;
}

FragmentReport MakeFragmentReport(std::vector<std::vector<std::string>> tableRows,
                                  std::string sequenceFileText, const ConditionsList& conditions) {
    FragmentReport report;
    report.tableCaptions = kRegionTableCaptions;
    report.tableRows = std::move(tableRows);
    report.sequenceFileText = std::move(sequenceFileText);
    report.listCaptions.assign(kConditionsColumnCaptions.begin(), kConditionsColumnCaptions.end());
    report.entries = conditions.entries;
    return report;
}

namespace {

// What follows the table: three single-space lines around the "File\t"
// line, the list captions and the checked entries.
template <typename Captions>
void WriteReportTail(std::ostream& out, std::string_view sequenceFileText,
                     const Captions& listCaptions, std::span<const EnzymeEntry> entries) {
    WriteLine(out, " ");
    WriteLine(out, " ");
    out << "File\t";
    WriteLine(out, sequenceFileText);
    WriteLine(out, " ");
    WriteTabbedLine(out, listCaptions);
    for (const auto& entry : entries) {
        if (entry.checked) {
            const std::array<std::string_view, 4> fields = {entry.name, entry.site, entry.minSize,
                                                            entry.maxSize};
            WriteTabbedLine(out, fields);
        }
    }
}

}  // namespace

void WriteFragmentReport(std::ostream& out, const FragmentReport& report) {
    WriteTabbedLine(out, report.tableCaptions);
    for (const auto& row : report.tableRows) {
        WriteTabbedLine(out, row);
    }
    WriteReportTail(out, report.sequenceFileText, report.listCaptions, report.entries);
}

namespace {

// The row number in decimal, counted on in place: most steps change its
// last digit alone.
class RowNumber {
  public:
    char* WriteNext(char* to) {
        std::size_t digit = length_;
        while (digit > 0 && digits_[digit - 1] == '9') {
            digits_[--digit] = '0';
        }
        if (digit == 0) {
            std::copy_backward(digits_.begin(), digits_.begin() + length_,
                               digits_.begin() + length_ + 1);
            digits_[0] = '1';
            ++length_;
        } else {
            ++digits_[digit - 1];
        }
        // The whole array at once, a copy of fixed length: the chunk has room.
        std::memcpy(to, digits_.data(), digits_.size());
        return to + length_;
    }

  private:
    std::array<char, 24> digits_{};
    std::size_t length_ = 0;
};

// A position's decimal digits, kept for the next: in a distinct map each
// position bounds a single-position region and the stretches either side,
// and so is written several times in a row.
class PositionDigits {
  public:
    char* Write(int32_t position, char* to) {
        if (position != last_) {
            length_ = static_cast<std::size_t>(
                std::to_chars(digits_.data(), digits_.data() + digits_.size(), position).ptr -
                digits_.data());
            last_ = position;
        }
        std::memcpy(to, digits_.data(), digits_.size());
        return to + length_;
    }

  private:
    std::array<char, 16> digits_{};
    std::size_t length_ = 0;
    int64_t last_ = INT64_MIN;
};

}  // namespace

void WriteMapReport(std::ostream& out, const RegionList& regions, std::string_view sequenceFileText,
                    const ConditionsList& conditions) {
    WriteTabbedLine(out, kRegionTableCaptions);
    // Rows are made straight into chunks of about 64 kB, one write each: a
    // map can have millions of them.
    constexpr std::size_t kChunk = 65536;
    constexpr std::size_t kLongestRow = 20 + 1 + 11 + 1 + 11 + 2;
    // Room past the longest row for the digits' whole-array copies.
    constexpr std::size_t kCopySlack = 24;
    std::vector<char> chunk(kChunk + kLongestRow + kCopySlack);
    char* const start = chunk.data();
    char* at = start;
    RowNumber number;
    PositionDigits digits;
    for (const Region& region : regions) {
        at = number.WriteNext(at);
        *at++ = '\t';
        at = digits.Write(region.First, at);
        *at++ = '\t';
        at = digits.Write(region.Last, at);
        *at++ = '\r';
        *at++ = '\n';
        if (static_cast<std::size_t>(at - start) >= kChunk) {
            out.write(start, at - start);
            at = start;
        }
    }
    out.write(start, at - start);
    WriteReportTail(out, sequenceFileText, kConditionsColumnCaptions, conditions.entries);
}

void WriteFragmentReport(const std::string& path, const FragmentReport& report) {
    WriteFileAtomically(path, [&](std::ostream& out) { WriteFragmentReport(out, report); });
}

}  // namespace tessaly
