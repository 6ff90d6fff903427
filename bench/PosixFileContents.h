// Files' contents for the host benchmarks, read with pread: the model's '\' separators are the
// host's '/'. The reader the duplicate search's figures run against.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/FileContents.h"

namespace bench {

class PosixOpenFile final : public platform::OpenFile {
  public:
    explicit PosixOpenFile(int fd) : fd_(fd) {}
    ~PosixOpenFile() override { ::close(fd_); }
    std::ptrdiff_t Read(uint64_t offset, std::span<std::byte> into) override {
        return ::pread(fd_, into.data(), into.size(), static_cast<off_t>(offset));
    }

  private:
    int fd_;
};

class PosixFileContents final : public platform::FileContents {
  public:
    std::unique_ptr<platform::OpenFile> Open(const std::wstring& path) const override {
        std::string name;
        for (const wchar_t c : path) name += c == L'\\' ? '/' : static_cast<char>(c);
        const int fd = ::open(name.c_str(), O_RDONLY);
        if (fd < 0) return nullptr;
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        return std::make_unique<PosixOpenFile>(fd);
    }
};

}  // namespace bench
