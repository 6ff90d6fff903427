/*
 * Shows the system's common save or open dialog for a request and returns the chosen full path, or
 * nothing when the user cancels or the dialog fails. Both public functions go through one helper.
 * The helper differs only in the call it makes and in its flags: saving asks before overwriting,
 * while opening needs the file and its path to exist.
 */
#include "platform/SaveDialog.h"

#include <commdlg.h>

#include <vector>

#include "platform/KeepCurrentDirectory.h"

namespace platform {

namespace {

std::optional<std::wstring> ShowFileDialog(HWND owner, const SaveDialogRequest& request,
                                           bool save) {
    std::wstring filter = request.filter;  // "a|b" becomes "a\0b\0\0"
    for (auto& ch : filter)
        if (ch == L'|') ch = L'\0';
    // The copy already ends with a NUL from c_str, and these two more make sure the list ends in a
    // double NUL even after its last pair.
    filter.append(2, L'\0');
    // 32768 wide characters is room for the longest extended-length path. The buffer starts
    // zeroed, so the dialog opens with no file name.
    std::vector<wchar_t> name(32768, L'\0');
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    // An empty filter passes no list at all, not a list made only of terminators.
    ofn.lpstrFilter = request.filter.empty() ? nullptr : filter.c_str();
    ofn.nFilterIndex = static_cast<DWORD>(request.filterIndex);
    ofn.lpstrFile = name.data();
    ofn.nMaxFile = static_cast<DWORD>(name.size());
    ofn.lpstrDefExt = request.defaultExtension.empty() ? nullptr : request.defaultExtension.c_str();
    ofn.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER | OFN_NOCHANGEDIR |
                (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
    const KeepCurrentDirectory keep;  // also where a system ignores OFN_NOCHANGEDIR
    if (!(save ? ::GetSaveFileNameW(&ofn) : ::GetOpenFileNameW(&ofn))) return std::nullopt;
    // The dialog writes one NUL-terminated path into the buffer, so the string stops at the first
    // NUL.
    return std::wstring(name.data());
}

}  // namespace

std::optional<std::wstring> ShowSaveDialog(HWND owner, const SaveDialogRequest& request) {
    return ShowFileDialog(owner, request, true);
}

std::optional<std::wstring> ShowOpenDialog(HWND owner, const SaveDialogRequest& request) {
    return ShowFileDialog(owner, request, false);
}

}  // namespace platform
