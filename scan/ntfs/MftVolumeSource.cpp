#include "scan/ntfs/MftVolumeSource.h"

#include <winioctl.h>

#include <algorithm>
#include <cstring>

namespace scan {
namespace {

// A multiple of every sector size in use (512 and 4096 bytes), and a page.
constexpr uint64_t kAlignment = 4096;
constexpr DWORD kWindowBytes = DWORD{4} << 20;

// A file's size, or a volume's length (which a volume handle does not give as a size).
std::optional<uint64_t> LengthOf(HANDLE handle) {
    LARGE_INTEGER size{};
    if (::GetFileSizeEx(handle, &size) && size.QuadPart > 0) {
        return static_cast<uint64_t>(size.QuadPart);
    }
    GET_LENGTH_INFORMATION length{};
    DWORD returned = 0;
    if (::DeviceIoControl(handle, IOCTL_DISK_GET_LENGTH_INFO, nullptr, 0, &length, sizeof length,
                          &returned, nullptr) &&
        length.Length.QuadPart > 0) {
        return static_cast<uint64_t>(length.Length.QuadPart);
    }
    return std::nullopt;
}

}  // namespace

MftVolumeSource::MftVolumeSource(const std::wstring& devicePath) {
    handle_ = ::CreateFileW(devicePath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) return;
    size_ = LengthOf(handle_);
    window_ = static_cast<uint8_t*>(
        ::VirtualAlloc(nullptr, kWindowBytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
}

MftVolumeSource::~MftVolumeSource() {
    if (window_ != nullptr) ::VirtualFree(window_, 0, MEM_RELEASE);
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
}

bool MftVolumeSource::ReadAt(uint64_t offset, std::span<uint8_t> bytes) {
    if (!IsOpen()) return false;
    while (!bytes.empty()) {
        const uint64_t aligned = offset & ~(kAlignment - 1);
        const auto skip = static_cast<size_t>(offset - aligned);
        const uint64_t wanted = (skip + bytes.size() + kAlignment - 1) & ~(kAlignment - 1);
        const auto length = static_cast<DWORD>(std::min<uint64_t>(wanted, kWindowBytes));
        DWORD got = 0;
        // The volume's last sectors may end before the aligned length: a short read is fine
        // as long as it holds what was asked for.
        if (!ReadWindow(aligned, length, got) || got <= skip) return false;
        const size_t part = std::min(bytes.size(), size_t{got} - skip);
        std::memcpy(bytes.data(), window_ + skip, part);
        if (part < bytes.size() && got < length) return false;
        bytes = bytes.subspan(part);
        offset += part;
    }
    return true;
}

bool MftVolumeSource::ReadWindow(uint64_t alignedOffset, DWORD length, DWORD& got) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(alignedOffset);
    at.OffsetHigh = static_cast<DWORD>(alignedOffset >> 32);
    return ::ReadFile(handle_, window_, length, &got, &at) != FALSE;
}

}  // namespace scan
