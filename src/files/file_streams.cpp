// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/file_streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "domain/error.h"
#include "files/file_errors.h"

namespace tessaly {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        Reset();
        fd_ = other.Release();
        path_ = std::move(other.path_);
        operation_ = other.operation_;
    }
    return *this;
}

int FileDescriptor::Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void FileDescriptor::Reset() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

void FileDescriptor::Close() {
    const int fd = Release();
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) {
        throw IoError(errno, path_, operation_);
    }
}

FileDescriptor OpenForReading(const std::string& path) {
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC), path, FileOperation::Read);
    if (file.Get() < 0) {
        throw OpenError(errno, path);
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) {
        throw IoError(errno, path, FileOperation::Read);
    }
    if (S_ISDIR(info.st_mode)) {
        throw IoError(EISDIR, path, FileOperation::Read);
    }
    return file;
}

std::size_t ReadFully(const FileDescriptor& file, char* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(file.Get(), buffer + done, size - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw IoError(errno, file.Path(), file.Operation());
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

void WriteFully(int fd, const std::string& path, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw IoError(errno, path, FileOperation::Write);
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

FileReadBuffer::int_type FileReadBuffer::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    const ssize_t n = ::read(file_.Get(), buffer_.data(), buffer_.size());
    if (n < 0) {
        if (errno == EINTR) {
            return underflow();
        }
        throw IoError(errno, file_.Path(), file_.Operation());
    }
    if (n == 0) {
        return traits_type::eof();
    }
    setg(buffer_.data(), buffer_.data(), buffer_.data() + n);
    return traits_type::to_int_type(*gptr());
}

std::streamsize FileReadBuffer::xsgetn(char* data, std::streamsize size) {
    // Below a page, one read into the buffer serves many small requests;
    // from a page on, the buffer would only add a copy.
    constexpr std::streamsize kDirectRead = 4096;
    const std::streamsize buffered = std::min<std::streamsize>(size, egptr() - gptr());
    traits_type::copy(data, gptr(), static_cast<std::size_t>(buffered));
    setg(eback(), gptr() + buffered, egptr());
    const std::streamsize rest = size - buffered;
    if (rest < kDirectRead) {
        return buffered + std::streambuf::xsgetn(data + buffered, rest);
    }
    const std::size_t read = ReadFully(file_, data + buffered, static_cast<std::size_t>(rest));
    return buffered + static_cast<std::streamsize>(read);
}

FileWriteBuffer::FileWriteBuffer() {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

void FileWriteBuffer::Flush() {
    const auto pending = static_cast<std::size_t>(pptr() - pbase());
    // Emptied first so that a failed write is not written again.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    WriteFully(fd_, path_, buffer_.data(), pending);
}

FileWriteBuffer::int_type FileWriteBuffer::overflow(int_type c) {
    Flush();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize FileWriteBuffer::xsputn(const char* data, std::streamsize size) {
    if (size > epptr() - pptr()) {
        Flush();
        if (size >= static_cast<std::streamsize>(buffer_.size())) {
            WriteFully(fd_, path_, data, static_cast<std::size_t>(size));
            return size;
        }
    }
    traits_type::copy(pptr(), data, static_cast<std::size_t>(size));
    pbump(static_cast<int>(size));
    return size;
}

int FileWriteBuffer::sync() {
    Flush();
    return 0;
}

}  // namespace tessaly
