#include "scan/walk/Win32DirectoryReader.h"

#include <windows.h>

#include <string_view>
#include <vector>

#include "scan/model/Utf16.h"

namespace scan {
namespace {

bool IsDriveAbsolute(const std::wstring& p) {
    return p.size() >= 3 && p[1] == L':' && p[2] == L'\\';
}

constexpr DWORD kListBufferBytes = 64 * 1024;

ListStatus AddEntries(const void* buffer, const std::atomic<bool>& stop, DirectoryListing& out) {
    const auto* bytes = static_cast<const char*>(buffer);
    while (true) {
        if (stop.load(std::memory_order_relaxed)) return ListStatus::Stopped;
        const auto& e = *reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(bytes);
        const std::wstring_view name(e.FileName, e.FileNameLength / sizeof(wchar_t));
        if (name != L"." && name != L"..") {
            // For a reparse point the extended-attribute size field holds its tag.
            const uint32_t tag = (e.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? e.EaSize : 0;
            // The read has no link count: every file's ID goes to the hard-link pass.
            out.Add(
                std::u16string_view(reinterpret_cast<const char16_t*>(name.data()), name.size()),
                e.FileAttributes, static_cast<uint64_t>(e.EndOfFile.QuadPart), tag,
                static_cast<uint64_t>(e.AllocationSize.QuadPart),
                static_cast<uint64_t>(e.FileId.QuadPart),
                WriteTimeFromFileTime(static_cast<uint64_t>(e.LastWriteTime.QuadPart)));
        }
        if (e.NextEntryOffset == 0) return ListStatus::Complete;
        bytes += e.NextEntryOffset;
    }
}

}  // namespace

std::wstring FullPathName(const std::wstring& path) {
    const DWORD need = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (need == 0) return path;
    std::wstring full(need, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), need, full.data(), nullptr);
    full.resize(length < need ? length : 0);
    return full.empty() ? path : full;
}

std::wstring ExtendedSearchPattern(std::u16string_view path) {
    std::wstring p = ToWide(path);
    if (p.rfind(L"\\\\?\\", 0) == 0) return p + L"*";
    const bool unc = p.rfind(L"\\\\", 0) == 0;
    // Relative paths, "." segments and "/" are resolved here: \\?\ takes a path literally.
    if ((!unc && !IsDriveAbsolute(p)) || p.find(L'/') != p.npos) p = FullPathName(p);
    if (p.empty() || p.back() != L'\\') p += L'\\';
    if (p.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + p.substr(2) + L"*";
    return L"\\\\?\\" + p + L"*";
}

// One call per buffer gives each entry's size, allocation size and file id together, which
// FindFirstFileExW cannot (it has no allocation size).
ListStatus Win32DirectoryReader::List(std::u16string_view path, const std::atomic<bool>& stop,
                                      DirectoryListing& out) const {
    std::wstring folder = ExtendedSearchPattern(path);
    folder.pop_back();  // the folder itself, not the search pattern
    const HANDLE dir = CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (dir == INVALID_HANDLE_VALUE) return ListStatus::Unreadable;
    std::vector<uint64_t> buffer(kListBufferBytes / sizeof(uint64_t));  // 8-byte aligned
    ListStatus status = ListStatus::Complete;
    for (bool first = true; status == ListStatus::Complete; first = false) {
        if (!GetFileInformationByHandleEx(dir, FileIdBothDirectoryInfo, buffer.data(),
                                          kListBufferBytes)) {
            // A file opened as a folder fails its first read: it cannot be listed.
            if (first && GetLastError() != ERROR_NO_MORE_FILES) status = ListStatus::Unreadable;
            break;
        }
        status = AddEntries(buffer.data(), stop, out);
    }
    CloseHandle(dir);
    return status;
}

// Opened the way List opens the folder, so the same paths work (a drive's root, a share's).
WriteTime Win32DirectoryReader::FolderLastWrite(std::u16string_view path) const {
    std::wstring folder = ExtendedSearchPattern(path);
    folder.pop_back();
    const HANDLE dir = CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (dir == INVALID_HANDLE_VALUE) return kUnknownTime;
    FILETIME lastWrite{};
    const bool known = GetFileTime(dir, nullptr, nullptr, &lastWrite) != 0;
    CloseHandle(dir);
    if (!known) return kUnknownTime;
    return WriteTimeFromFileTime(uint64_t{lastWrite.dwHighDateTime} << 32 |
                                 lastWrite.dwLowDateTime);
}

}  // namespace scan
