/*
 * Answers whether a path names a folder or any entry at all. Attributes are read with WOW64
 * redirection off, and an absolute path is retried in its extended form when the plain call fails.
 */
#include "platform/FolderCheck.h"

#include <windows.h>

#include "platform/Wow64Redirection.h"

namespace platform {

namespace {

DWORD AttributesOf(const std::wstring& path) {
    if (path.empty()) return INVALID_FILE_ATTRIBUTES;
    const platform::Wow64RedirectionOff realView;
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    const bool absolute = path.size() > 2 && (path[1] == L':' || path.compare(0, 2, L"\\\\") == 0);
    // For example, C:\a becomes \\?\C:\a and \\srv\share becomes \\?\UNC\srv\share; a path already
    // in extended form is not retried.
    if (attributes == INVALID_FILE_ATTRIBUTES && absolute && path.compare(0, 4, L"\\\\?\\") != 0) {
        const std::wstring extended =
            path[1] == L':' ? L"\\\\?\\" + path : L"\\\\?\\UNC" + path.substr(1);
        attributes = ::GetFileAttributesW(extended.c_str());
    }
    return attributes;
}

}  // namespace

bool FolderExists(const std::wstring& path) {
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool EntryExists(const std::wstring& path) {
    std::wstring entry = path;
    // Drops a trailing backslash, but keeps it on a three-character root such as C:\.
    if (entry.size() > 3 && entry.back() == L'\\') entry.pop_back();
    return AttributesOf(entry) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace platform
