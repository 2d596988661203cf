// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "domain/percentage_text.h"
#include "files/sequence_formats.h"

namespace tessaly {

// The one reading of a whole-number option: an optional sign and decimal
// digits in the signed 32-bit range, as coordinates are typed.
std::optional<int32_t> ParseWholeNumber(const std::string& text);

// The checks of the command table.
bool IsCount(const std::string& text);           // a whole number from 0 up
bool IsPositiveNumber(const std::string& text);  // a whole number from 1 up
bool IsPercentage(const std::string& text);
bool IsGelTolerance(const std::string& text);       // a percentage from 0 to 50
bool IsAgarosePercentage(const std::string& text);  // a percentage from 0.5 to 3
bool IsSequenceFormatName(const std::string& text);

// "fasta", "genbank", "embl" or "raw".
std::optional<SequenceFormat> ParseSequenceFormat(const std::string& text);

}  // namespace tessaly
