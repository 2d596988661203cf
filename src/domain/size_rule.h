// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tessaly {

// Converts a size text to a signed 32-bit integer: leading spaces, then an
// optional sign with decimal digits, or "$", "x", "X", "0x", "0X" with
// hexadecimal digits (no sign; eight F digits give -1); nothing may follow.
// Throws Error("'<text>' is not a valid integer value") otherwise.
int32_t ParseSize(std::string_view text);

// Converts a coordinate typed for the fragment export: an optional sign and
// decimal digits in the signed 32-bit range, nothing else.
int32_t ParseCoordinate(std::string_view text);

// The error raised for a text that is not a valid integer.
std::string NotAnIntegerMessage(std::string_view text);

}  // namespace tessaly
