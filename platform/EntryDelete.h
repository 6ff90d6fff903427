// Deleting an entry the user chose: to the Recycle Bin through the shell's file operation,
// or permanently. A link (junction, symbolic link) is deleted as itself: nothing it points
// to is ever entered or touched. Paths are used exactly as given, in their \\?\ form where
// they are longer than MAX_PATH.
#pragma once

#include <windows.h>

#include <string>

namespace platform {

struct DeleteOutcome {
    enum class Result {
        Deleted,      // the entry is gone
        Failed,       // the system refused, perhaps after deleting a part of a folder
        NotRecycled,  // the Recycle Bin could not be used; nothing was deleted
    } result = Result::Deleted;
    std::wstring reason;  // the system's words, for Failed and NotRecycled
};

DeleteOutcome MoveToRecycleBin(HWND owner, const std::wstring& path);
DeleteOutcome DeletePermanently(const std::wstring& path);

// The path in its \\?\ form (\\?\UNC\ for shares) when longer than MAX_PATH, else as given.
std::wstring PathForDeletion(const std::wstring& path);
// The system's text for an error code (a Win32 error or an HRESULT).
std::wstring SystemErrorText(DWORD error);

}  // namespace platform
