// Files' contents held in memory, read through the platform::FileContents seam: a path that
// must never be opened fails the test, one may refuse to open or fail part way, and every
// byte read is counted by path.
#pragma once

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "platform/FileContents.h"

namespace platform::test {

class MemoryFiles final : public FileContents {
  public:
    std::map<std::wstring, std::string> contents;
    std::set<std::wstring> unopenable, failingReads, forbidden;
    std::atomic<bool>* stopOnFirstRead = nullptr;  // set when the first block is read

    std::unique_ptr<OpenFile> Open(const std::wstring& path) const override {
        if (forbidden.count(path)) ADD_FAILURE() << "opened a file that must not be opened";
        const auto found = contents.find(path);
        if (found == contents.end() || unopenable.count(path)) return nullptr;
        return std::make_unique<File>(*this, path, found->second, failingReads.count(path) > 0);
    }

    uint64_t BytesReadOf(const std::wstring& path) const {
        const std::lock_guard lock(mutex_);
        const auto found = bytesRead_.find(path);
        return found == bytesRead_.end() ? 0 : found->second;
    }

  private:
    class File final : public OpenFile {
      public:
        File(const MemoryFiles& owner, std::wstring path, const std::string& bytes, bool fails)
            : owner_(owner), path_(std::move(path)), bytes_(bytes), fails_(fails) {}
        std::ptrdiff_t Read(uint64_t offset, std::span<std::byte> into) override {
            if (owner_.stopOnFirstRead) *owner_.stopOnFirstRead = true;
            if (fails_ && offset > 0) return -1;
            if (offset >= bytes_.size()) return 0;
            const size_t n = std::min<size_t>(into.size(), bytes_.size() - offset);
            std::memcpy(into.data(), bytes_.data() + offset, n);
            const std::lock_guard lock(owner_.mutex_);
            owner_.bytesRead_[path_] += n;
            return static_cast<std::ptrdiff_t>(n);
        }

      private:
        const MemoryFiles& owner_;
        std::wstring path_;
        const std::string& bytes_;
        bool fails_;
    };

    mutable std::mutex mutex_;
    mutable std::map<std::wstring, uint64_t> bytesRead_;
};

}  // namespace platform::test
