// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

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

// What a file operation was doing when it failed: reading covers opening
// for reading, writing covers creating, replacing and writing.
enum class FileOperation { Read, Write };

// A failure of the file system, keeping the system's error number so that
// tests and callers can tell the causes apart, and the file and what was
// being done to it so that a front end can name them. The message itself is
// the written text alone ("Invalid filename"); the window shows it as it is.
class FileError : public Error {
  public:
    FileError(int systemError, const std::string& message, std::string path = {},
              FileOperation operation = FileOperation::Read)
        : Error(message),
          systemError_(systemError),
          path_(std::move(path)),
          operation_(operation) {}
    int SystemError() const { return systemError_; }
    // Empty where the failure concerns no one file.
    const std::string& Path() const { return path_; }
    FileOperation Operation() const { return operation_; }

  private:
    int systemError_;
    std::string path_;
    FileOperation operation_;
};

// The user-facing text for a system error number ("File not found", ...).
std::string MessageForSystemError(int systemError);

// The text as the message box shows it: a full stop is appended when the
// last character sorts after ".", so "...value" gets one and "...)" does not.
std::string WithFullStop(const std::string& message);

}  // namespace tessaly
