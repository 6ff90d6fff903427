/*
 * Answers the journal's questions through one volume handle. Query reads the journal's identity
 * and positions, and ReadPage fetches one 64 KiB buffer of records starting from a given USN.
 * FolderPath opens a folder by its file reference and asks Windows for its final path. Each
 * failure, including a handle that did not open, comes back as an empty optional.
 */
#include "scan/ntfs/VolumeUsnJournal.h"

#include <winioctl.h>

#include <algorithm>
#include <cstring>

namespace scan {
namespace {

// The size of one read's buffer; kMaxJournalPages of these bound one catch-up in
// ReadJournalChanges.
constexpr DWORD kPageBytes = 64 * 1024;
// Room for the longest path Windows gives, in wide characters; a result this long or longer is
// refused in FolderPath.
constexpr DWORD kLongestPath = 32768;

// "\\?\C:\x" as GetFinalPathNameByHandleW gives it, without the prefix.
std::u16string WithoutLongPrefix(const std::wstring& path) {
    const std::wstring_view prefix = L"\\\\?\\";
    const std::wstring_view rest = std::wstring_view(path).starts_with(prefix)
                                       ? std::wstring_view(path).substr(prefix.size())
                                       : std::wstring_view(path);
    return std::u16string(rest.begin(), rest.end());
}

}  // namespace

// Shared for reading and writing: the volume stays in use by everything else.
VolumeUsnJournal::VolumeUsnJournal(const std::wstring& devicePath)
    : volume_(::CreateFileW(devicePath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, 0, nullptr)) {}

VolumeUsnJournal::~VolumeUsnJournal() {
    if (volume_ != INVALID_HANDLE_VALUE) ::CloseHandle(volume_);
}

std::optional<UsnPosition> VolumeUsnJournal::Query() {
    USN_JOURNAL_DATA data{};
    DWORD returned = 0;
    // A reply shorter than the structure is refused, so no field is taken from the zeroed
    // remainder.
    if (volume_ == INVALID_HANDLE_VALUE ||
        !::DeviceIoControl(volume_, FSCTL_QUERY_USN_JOURNAL, nullptr, 0, &data, sizeof data,
                           &returned, nullptr) ||
        returned < sizeof data) {
        return std::nullopt;
    }
    return UsnPosition{data.UsnJournalID, data.NextUsn, data.LowestValidUsn};
}

std::optional<std::vector<uint8_t>> VolumeUsnJournal::ReadPage(uint64_t journalId, int64_t start) {
    READ_USN_JOURNAL_DATA read{};
    read.StartUsn = start;
    // Every reason bit is asked for, so each change since start comes back and the caller sees all
    // of them.
    read.ReasonMask = 0xFFFFFFFF;
    read.UsnJournalID = journalId;
    std::vector<uint8_t> page(kPageBytes);
    DWORD returned = 0;
    if (!::DeviceIoControl(volume_, FSCTL_READ_USN_JOURNAL, &read, sizeof read, page.data(),
                           kPageBytes, &returned, nullptr)) {
        return std::nullopt;
    }
    // The first 8 bytes are the next USN, which ParseUsnPage reads before the records; min keeps
    // the size within the buffer.
    page.resize(std::min<DWORD>(returned, kPageBytes));
    return page;
}

// A 64-bit reference opens as a file ID, a 128-bit one as an extended ID (the same 16 bytes as
// the descriptor's object ID).
std::optional<std::u16string> VolumeUsnJournal::FolderPath(const UsnFileId& folder) {
    FILE_ID_DESCRIPTOR id{};
    id.dwSize = sizeof id;
    // Any reference whose high half is 0 opens as a plain 64-bit file ID, whatever record version
    // gave it.
    if (folder.high == 0) {
        id.Type = FileIdType;
        id.FileId.QuadPart = static_cast<LONGLONG>(folder.low);
    } else {
        id.Type = ExtendedFileIdType;
        static_assert(sizeof id.ObjectId == 16);
        // The low half fills the first 8 bytes and the high half the next 8, each in the machine's
        // byte order.
        std::memcpy(&id.ObjectId, &folder.low, 8);
        std::memcpy(reinterpret_cast<uint8_t*>(&id.ObjectId) + 8, &folder.high, 8);
    }
    // FILE_FLAG_BACKUP_SEMANTICS lets a directory be opened. Asking only for attribute reads, and
    // sharing everything, keeps the open from disturbing other users of the folder.
    const HANDLE opened = ::OpenFileById(volume_, &id, FILE_READ_ATTRIBUTES,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, FILE_FLAG_BACKUP_SEMANTICS);
    if (opened == INVALID_HANDLE_VALUE) return std::nullopt;
    std::wstring path(kLongestPath, L'\0');
    const DWORD length = ::GetFinalPathNameByHandleW(opened, path.data(), kLongestPath,
                                                     FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    ::CloseHandle(opened);
    // On success the length excludes the terminating null. A buffer too small yields the size
    // needed instead, which the second test catches.
    if (length == 0 || length >= kLongestPath) return std::nullopt;
    path.resize(length);
    return WithoutLongPrefix(path);
}

}  // namespace scan
