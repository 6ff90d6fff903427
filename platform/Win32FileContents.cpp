#include "platform/Win32FileContents.h"

#include <windows.h>

#include <algorithm>

#include "platform/EntryDelete.h"
#include "platform/Win32Owners.h"
#include "scan/model/Attributes.h"

namespace platform {
namespace {

class Win32OpenFile final : public OpenFile {
  public:
    explicit Win32OpenFile(KernelHandle file) : file_(std::move(file)) {}

    std::ptrdiff_t Read(uint64_t offset, std::span<std::byte> into) override {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        const DWORD want = static_cast<DWORD>(std::min<size_t>(into.size(), 1u << 30));
        DWORD got = 0;
        if (!::ReadFile(file_.Get(), into.data(), want, &got, &at))
            return ::GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
        return static_cast<std::ptrdiff_t>(got);
    }

  private:
    KernelHandle file_;
};

}  // namespace

std::unique_ptr<OpenFile> Win32FileContents::Open(const std::wstring& path) const {
    // The same long-path form the deletes use: names beyond MAX_PATH open too.
    const std::wstring full = PathForDeletion(path);
    // Opening a file in the cloud would recall it: the tree may be older than its attributes.
    const DWORD attributes = ::GetFileAttributesW(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || scan::IsInCloud(attributes) ||
        scan::IsFolder(attributes))
        return nullptr;
    KernelHandle file(::CreateFileW(
        full.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) return nullptr;
    return std::make_unique<Win32OpenFile>(std::move(file));
}

}  // namespace platform
