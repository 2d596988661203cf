// SPDX-License-Identifier: GPL-3.0-or-later
#include "domain/parse_error.h"

#include <utility>

namespace tessaly {

namespace {

std::string CannotRead(const std::string& path) {
    return "Cannot read file " + path;
}

std::string CannotRead(const std::string& path, const std::string& reason) {
    return CannotRead(path) + ": " + reason;
}

std::string Shown(char letter) {
    const auto byte = static_cast<unsigned char>(letter);
    if (byte >= 0x21 && byte < 0x7f) {
        return std::string("'") + letter + "'";
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    return std::string("byte 0x") + kHex[byte >> 4] + kHex[byte & 15];
}

}  // namespace

ParseError::ParseError(const std::string& message, std::string path, TextPlace place)
    : Error(message), path_(std::move(path)), place_(place) {}

ParseError InvalidLineError(const std::string& path, std::size_t line, std::string_view formatName,
                            std::string_view readerMessage) {
    return ParseError(
        CannotRead(path, "line " + std::to_string(line) + " is not valid " +
                             std::string(formatName) + " (" + std::string(readerMessage) + ")"),
        path, TextPlace{line, 0, 0});
}

ParseError UnmappableLetterError(const std::string& path, std::size_t record, std::size_t position,
                                 char letter) {
    return ParseError(
        CannotRead(path, "record " + std::to_string(record) + " has " + Shown(letter) +
                             " at position " + std::to_string(position) +
                             "; only A, C, G and T can be mapped"),
        path, TextPlace{0, record, position});
}

ParseError RecordTooLongError(const std::string& path, std::size_t record) {
    return ParseError(CannotRead(path, "record " + std::to_string(record) + " is too long to map"),
                      path, TextPlace{0, record, 0});
}

ParseError MissingRecordError(const std::string& path, std::size_t count, std::size_t wanted) {
    return ParseError(CannotRead(path, "it holds " + std::to_string(count) +
                                           (count == 1 ? " record" : " records") + ", not " +
                                           std::to_string(wanted)),
                      path, TextPlace{0, wanted, 0});
}

ParseError NoRecordError(const std::string& path, std::string_view formatName) {
    return ParseError(CannotRead(path, "it holds no " + std::string(formatName) + " record"), path);
}

ParseError SequenceTooLargeError(const std::string& path) {
    return ParseError(CannotRead(path, "a sequence file must be smaller than 2147483648 bytes"),
                      path);
}

ParseError FormatNotBuiltError(const std::string& path, std::string_view formatName) {
    return ParseError(CannotRead(path, "this build of Tessaly reads no " + std::string(formatName) +
                                           " files (build it with g++ to read them)"),
                      path);
}

ParseError UnknownCatalogueError(const std::string& path) {
    return ParseError("Cannot tell the format of catalogue " + path, path);
}

Error SequenceOpenError(const std::string& path) {
    return Error("Cannot open file " + path);
}

Error SequenceReadError(const std::string& path) {
    return Error(CannotRead(path));
}

ParseError UnknownBandEntryError(const std::string& path, std::size_t line, std::string_view name) {
    return ParseError(CannotRead(path, "line " + std::to_string(line) + " names '" +
                                           std::string(name) + "', which is no checked entry"),
                      path, TextPlace{line, 0, 0});
}

ParseError BandSizeError(const std::string& path, std::size_t line, std::string_view message) {
    return ParseError(
        CannotRead(path, "line " + std::to_string(line) + ": " + std::string(message)), path,
        TextPlace{line, 0, 0});
}

}  // namespace tessaly
