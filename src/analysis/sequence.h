#pragma once

#include <string>

namespace tessaly {

// The loaded DNA: only the letters A, C, G and T, position 1 at index 0,
// circular (position N is followed by position 1).
using Sequence = std::string;

}  // namespace tessaly
