// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace tessaly {

// Every failure the user can meet travels as an Error whose what() is the
// text shown to the user; only the front ends' top-level handlers show it.
// Message() keeps the whole text, NUL bytes included, which what() cannot.
class Error : public std::runtime_error {
  public:
    explicit Error(const std::string& message) : std::runtime_error(message), message_(message) {}
    const std::string& Message() const { return message_; }

  private:
    std::string message_;
};

// A failure of the file system, keeping the system's error number so that
// tests and callers can tell the causes apart.
class FileError : public Error {
  public:
    FileError(int systemError, const std::string& message)
        : Error(message), systemError_(systemError) {}
    int SystemError() const { return systemError_; }

  private:
    int systemError_;
};

// The user-facing text for a system error number ("File not found", ...).
std::string MessageForSystemError(int systemError);

// The text as the message box shows it: a full stop is appended when the
// last character sorts after ".", so "...value" gets one and "...)" does not.
std::string WithFullStop(const std::string& message);

}  // namespace tessaly
