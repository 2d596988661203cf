// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <streambuf>
#include <string>
#include <utility>

#include "domain/error.h"

namespace tessaly {

// An owned POSIX file descriptor, closed on every path, with the file it was
// opened for and what is done to it, which its errors name.
class FileDescriptor {
  public:
    FileDescriptor() = default;
    FileDescriptor(int fd, std::string path, FileOperation operation)
        : fd_(fd), path_(std::move(path)), operation_(operation) {}
    FileDescriptor(FileDescriptor&& other) noexcept
        : fd_(other.Release()), path_(std::move(other.path_)), operation_(other.operation_) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Reset(); }

    int Get() const { return fd_; }
    const std::string& Path() const { return path_; }
    FileOperation Operation() const { return operation_; }
    int Release();
    void Reset();
    // Closes now, reporting a failed close (where a delayed write error shows).
    void Close();

  private:
    int fd_ = -1;
    std::string path_;
    FileOperation operation_ = FileOperation::Read;
};

// Opens an existing file for reading. A folder is refused like a file that
// may not be read. Throws FileError.
FileDescriptor OpenForReading(const std::string& path);

// Reads up to `size` bytes, retrying short reads until the end of the file.
// Returns the number read, fewer only at the end. Throws FileError.
std::size_t ReadFully(const FileDescriptor& file, char* buffer, std::size_t size);

// Writes all bytes to the descriptor of the file at `path`, retrying short
// writes. Throws FileError.
void WriteFully(int fd, const std::string& path, const char* data, std::size_t size);

// A read-only stream buffer over a file; a failed read throws FileError out
// of the reading call instead of passing for the end of the file.
class FileReadBuffer : public std::streambuf {
  public:
    explicit FileReadBuffer(const std::string& path) : file_(OpenForReading(path)) {}
    // Takes over a file its caller opened and checked in its own way.
    explicit FileReadBuffer(FileDescriptor file) : file_(std::move(file)) {}

    // Closes the file now, reporting a failed close as FileError.
    void Close() { file_.Close(); }

  protected:
    int_type underflow() override;
    // A large request is read straight into the caller's memory once the
    // bytes already buffered are handed over, so that a reader taking whole
    // chunks pays no second copy of every byte.
    std::streamsize xsgetn(char* data, std::streamsize size) override;

  private:
    FileDescriptor file_;
    std::array<char, 65536> buffer_{};
};

// A write-only stream buffer over a descriptor it does not own; a failed
// write throws FileError naming `path` (empty for a descriptor that is no
// one file's).
class FileWriteBuffer : public std::streambuf {
  public:
    FileWriteBuffer();
    void Attach(int fd, std::string path = {}) {
        fd_ = fd;
        path_ = std::move(path);
    }
    void Flush();

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* data, std::streamsize size) override;
    int sync() override;

  private:
    int fd_ = -1;
    std::string path_;
    std::array<char, 65536> buffer_{};
};

}  // namespace tessaly
