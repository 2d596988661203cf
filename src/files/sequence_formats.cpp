// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/sequence_formats.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <utility>

namespace tessaly {

namespace {

constexpr std::array<std::pair<std::string_view, SequenceFormat>, 11> kExtensions{{
    {".fa", SequenceFormat::Fasta},
    {".fasta", SequenceFormat::Fasta},
    {".fna", SequenceFormat::Fasta},
    {".fas", SequenceFormat::Fasta},
    {".ffn", SequenceFormat::Fasta},
    {".gb", SequenceFormat::GenBank},
    {".gbk", SequenceFormat::GenBank},
    {".genbank", SequenceFormat::GenBank},
    {".gbff", SequenceFormat::GenBank},
    {".embl", SequenceFormat::Embl},
    {".emb", SequenceFormat::Embl},
}};

}  // namespace

SequenceFormat FormatOfPath(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return SequenceFormat::Raw;
    }
    std::string extension = path.substr(dot);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [name, format] : kExtensions) {
        if (extension == name) {
            return format;
        }
    }
    return SequenceFormat::Raw;
}

const char* FormatName(SequenceFormat format) {
    switch (format) {
        case SequenceFormat::Fasta:
            return "FASTA";
        case SequenceFormat::GenBank:
            return "GenBank";
        case SequenceFormat::Embl:
            return "EMBL";
        case SequenceFormat::Raw:
            break;
    }
    return "raw";
}

}  // namespace tessaly
