// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace tessaly {

// A command line that cannot be run as written; exits with status 2.
class UsageError : public std::runtime_error {
  public:
    explicit UsageError(const std::string& hint) : std::runtime_error(hint) {}
};

}  // namespace tessaly
