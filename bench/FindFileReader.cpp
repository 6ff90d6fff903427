/*
 * Lists one folder with FindFirstFileExW, using basic information and large fetches, and adds each
 * entry except . and .. with its attributes, 64-bit size and reparse tag. The stop flag is read
 * before every entry, so a stop partway returns Stopped and keeps the entries already added.
 */
#include "FindFileReader.h"

#include <windows.h>

#include "scan/walk/Win32DirectoryReader.h"

namespace bench {

scan::ListStatus FindFileReader::List(std::u16string_view path, const std::atomic<bool>& stop,
                                      scan::DirectoryListing& out) const {
    WIN32_FIND_DATAW data;
    const HANDLE find =
        FindFirstFileExW(scan::ExtendedSearchPattern(path).c_str(), FindExInfoBasic, &data,
                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    // A folder that cannot be opened adds nothing and reports Unreadable.
    if (find == INVALID_HANDLE_VALUE) return scan::ListStatus::Unreadable;
    scan::ListStatus status = scan::ListStatus::Complete;
    do {
        if (stop.load(std::memory_order_relaxed)) {
            status = scan::ListStatus::Stopped;
            break;
        }
        const wchar_t* n = data.cFileName;
        if (n[0] == L'.' && (n[1] == 0 || (n[1] == L'.' && n[2] == 0))) continue;
        // High word 1 and low word 5 give 4 294 967 301.
        const uint64_t size = (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
        // dwReserved0 holds the reparse tag only when the reparse-point attribute is set, so other
        // entries get 0.
        const uint32_t tag =
            (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? data.dwReserved0 : 0;
        out.Add(reinterpret_cast<const char16_t*>(n), data.dwFileAttributes, size, tag, 0);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return status;
}

}  // namespace bench
