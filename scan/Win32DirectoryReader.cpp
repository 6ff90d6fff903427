/*
 * Lists one folder's entries through the Win32 find API, turning the given UTF-16 path into an
 * extended-length search pattern so long paths and network shares can be read. List hands every
 * entry except "." and ".." to the DirectoryListing with its attributes, its 64-bit size and, for
 * reparse points, the reparse tag. A stop flag is checked before each entry is added.
 */
#include "scan/Win32DirectoryReader.h"

#include <windows.h>

#include "scan/Utf16.h"

namespace scan {
namespace {

bool IsDriveAbsolute(const std::wstring& p) {
    return p.size() >= 3 && p[1] == L':' && p[2] == L'\\';
}

bool IsDotOrDotDot(const wchar_t* name) {
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

}  // namespace

// The first call asks for the buffer length, terminator included; the second fills it and returns
// the length without the terminator. If either call fails, or the second reports a length not
// below the first, the input path comes back unchanged.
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

ListStatus Win32DirectoryReader::List(std::u16string_view path, const std::atomic<bool>& stop,
                                      DirectoryListing& out) const {
    WIN32_FIND_DATAW data;
    const HANDLE find =
        FindFirstFileExW(ExtendedSearchPattern(path).c_str(), FindExInfoBasic, &data,
                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    // When the search cannot be opened, List reports Unreadable and adds no entries.
    if (find == INVALID_HANDLE_VALUE) return ListStatus::Unreadable;
    ListStatus status = ListStatus::Complete;
    do {
        // A stop leaves the remaining entries unread, and the break still reaches FindClose.
        if (stop.load(std::memory_order_relaxed)) {
            status = ListStatus::Stopped;
            break;
        }
        if (IsDotOrDotDot(data.cFileName)) continue;
        // The find data keeps the size as two 32-bit halves; the high half is shifted into the
        // top.
        const uint64_t size = (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
        // dwReserved0 is taken as the reparse tag only when the reparse-point attribute is set;
        // every other entry gets 0.
        const uint32_t tag =
            (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? data.dwReserved0 : 0;
        out.Add(reinterpret_cast<const char16_t*>(data.cFileName), data.dwFileAttributes, size,
                tag);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return status;
}

}  // namespace scan
