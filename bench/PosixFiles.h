// Files for the host benchmarks: a sink that counts what it wrote and a source, both with
// plain POSIX calls and no buffering of their own.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "scan/keep/ByteStream.h"

namespace bench {

class FileSink final : public scan::ByteSink {
  public:
    explicit FileSink(const std::string& path)
        : fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)) {}
    ~FileSink() override { ::close(fd_); }
    bool Write(std::string_view bytes) override {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<size_t>(n));
            written += static_cast<size_t>(n);
        }
        return true;
    }
    size_t written = 0;

  private:
    int fd_;
};

class FileSource final : public scan::ByteSource {
  public:
    explicit FileSource(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY)) {}
    ~FileSource() override { ::close(fd_); }
    size_t Read(char* data, size_t size) override {
        size_t got = 0;
        while (got < size) {
            const ssize_t n = ::read(fd_, data + got, size - got);
            if (n < 0) failed_ = true;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        return got;
    }
    bool Failed() const override { return failed_; }

  private:
    int fd_;
    bool failed_ = false;
};

}  // namespace bench
