// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the fuzz targets share: taking values off the front of libFuzzer's
// input, stopping loudly when a result disagrees with its plain model, and
// the plain models that more than one target needs.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "domain/region.h"

namespace tessaly::fuzzing {

// Prints what disagreed and stops the process the way a crash does, so that
// libFuzzer saves the input as a finding.
[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "\n*** MISMATCH: %s\n", what.c_str());
    std::fflush(stderr);
    __builtin_trap();
}

// The bytes as a C string literal would write them, for messages.
inline std::string Quoted(std::string_view bytes, std::size_t limit = 200) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = "\"";
    for (std::size_t i = 0; i < bytes.size() && i < limit; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\\' || c == '"') {
            text += '\\';
            text += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            text += static_cast<char>(c);
        } else {
            text += "\\x";
            text += kHex[c >> 4];
            text += kHex[c & 0xF];
        }
    }
    text += bytes.size() > limit ? "\"..." : "\"";
    return text;
}

// Takes values off the front of the input; once it is used up every value
// is the lowest one allowed, so a short input still decodes to something.
class InputBytes {
  public:
    InputBytes(const uint8_t* data, std::size_t size)
        : rest_(reinterpret_cast<const char*>(data), size) {}

    bool Empty() const { return rest_.empty(); }

    uint8_t Byte() {
        if (rest_.empty()) {
            return 0;
        }
        const auto byte = static_cast<uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return byte;
    }

    // A value in low..high, from as few bytes as the range needs.
    uint32_t Number(uint32_t low, uint32_t high) {
        const uint64_t span = uint64_t{high} - low + 1;
        uint64_t value = 0;
        for (uint64_t reach = 1; reach < span; reach <<= 8) {
            value = (value << 8) | Byte();
        }
        return static_cast<uint32_t>(low + value % span);
    }

    std::string_view Take(std::size_t count) {
        const std::string_view taken = rest_.substr(0, count);
        rest_.remove_prefix(taken.size());
        return taken;
    }

    std::string_view Rest() { return Take(rest_.size()); }

  private:
    std::string_view rest_;
};

// The lines of a text file, read the long way round: a CR ends a line and
// takes one LF right after it along; any other LF is an ordinary character;
// the file ends at its physical end or at its first byte 26.
inline std::vector<std::string> PlainLines(std::string_view bytes) {
    const std::size_t end = std::min(bytes.find('\x1A'), bytes.size());
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < end) {
        std::string line;
        while (i < end && bytes[i] != '\r') {
            line += bytes[i];
            ++i;
        }
        if (i < end) {
            ++i;  // the CR
            if (i < end && bytes[i] == '\n') {
                ++i;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

// A chain of `count` regions inside 1..maxPosition, as a map build makes
// them: sorted ends taken in pairs, so neighbours may share a boundary and
// single positions may repeat.
inline RegionList DecodeChain(InputBytes& input, uint32_t maxPosition, std::size_t count) {
    std::vector<int32_t> ends(2 * count);
    for (auto& end : ends) {
        end = static_cast<int32_t>(input.Number(1, maxPosition));
    }
    std::sort(ends.begin(), ends.end());
    RegionList chain;
    for (std::size_t i = 0; i < count; ++i) {
        chain.push_back({ends[2 * i], ends[2 * i + 1]});
    }
    return chain;
}

inline std::string Describe(const RegionList& regions) {
    std::string text;
    for (const Region& region : regions) {
        text += "(" + std::to_string(region.First) + "," + std::to_string(region.Last) + ")";
    }
    return text.empty() ? "(none)" : text;
}

}  // namespace tessaly::fuzzing
