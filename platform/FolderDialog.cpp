/*
 * Shows a folder picker. The COM file-open dialog in folder mode is tried first, and the shell's
 * browse dialog is used only when that object cannot be created; a cancel in the first dialog
 * returns empty without trying the second. The current directory is restored afterwards in every
 * case.
 */
#include "platform/FolderDialog.h"

#include <shlobj.h>
#include <shobjidl.h>

#include "platform/KeepCurrentDirectory.h"
#include "platform/Win32Owners.h"

namespace platform {
namespace {

// Some dialog implementations give a NULL result with S_OK; treat that as a cancel.
std::optional<std::wstring> PickWithFileDialog(HWND owner, const std::wstring& title,
                                               const std::wstring& initialFolder, bool& available) {
    ComPtr<IFileOpenDialog> dialog;
    // available reports only whether the dialog object exists; ShowFolderDialog uses it to choose
    // the fallback, whatever the pick turns out to be.
    available = SUCCEEDED(::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                             IID_PPV_ARGS(dialog.Receive())));
    if (!available) return std::nullopt;
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    // Adds to the dialog's own options: folders only, file-system paths only, hidden items shown,
    // current directory left alone.
    dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_FORCESHOWHIDDEN |
                       FOS_PATHMUSTEXIST | FOS_NOCHANGEDIR);
    dialog->SetTitle(title.c_str());
    if (!initialFolder.empty()) {
        ComPtr<IShellItem> folder;
        // An initial folder that cannot be parsed is skipped, and the dialog opens wherever it
        // would by default.
        if (SUCCEEDED(::SHCreateItemFromParsingName(initialFolder.c_str(), nullptr,
                                                    IID_PPV_ARGS(folder.Receive()))))
            dialog->SetFolder(folder.Get());
    }
    if (FAILED(dialog->Show(owner))) return std::nullopt;
    ComPtr<IShellItem> item;
    if (FAILED(dialog->GetResult(item.Receive())) || !item) return std::nullopt;
    PWSTR path = nullptr;
    if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) || !path) return std::nullopt;
    std::wstring result(path);
    ::CoTaskMemFree(path);
    return result;
}

int CALLBACK BrowseCallback(HWND window, UINT message, LPARAM, LPARAM data) {
    // Once the browse dialog is initialized, this selects the initial folder passed through
    // lParam; TRUE says the data is a path string, not an item list.
    if (message == BFFM_INITIALIZED && data) ::SendMessageW(window, BFFM_SETSELECTIONW, TRUE, data);
    return 0;
}

std::optional<std::wstring> PickWithBrowseDialog(HWND owner, const std::wstring& title,
                                                 const std::wstring& initialFolder) {
    BROWSEINFOW info{};
    info.hwndOwner = owner;
    info.lpszTitle = title.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
    info.lpfn = BrowseCallback;
    // The pointer stays valid because initialFolder outlives the modal SHBrowseForFolderW call.
    info.lParam = initialFolder.empty() ? 0 : reinterpret_cast<LPARAM>(initialFolder.c_str());
    PIDLIST_ABSOLUTE list = ::SHBrowseForFolderW(&info);
    if (!list) return std::nullopt;
    // 32768 characters leave room for paths beyond MAX_PATH; the string is cut at the first null
    // afterwards.
    std::wstring path(32768, L'\0');
    const bool ok = ::SHGetPathFromIDListEx(list, path.data(), static_cast<DWORD>(path.size()), 0);
    ::CoTaskMemFree(list);
    if (!ok) return std::nullopt;
    path.resize(wcslen(path.c_str()));
    return path;
}

}  // namespace

std::optional<std::wstring> ShowFolderDialog(HWND owner, const std::wstring& title,
                                             const std::wstring& initialFolder) {
    const KeepCurrentDirectory keep;
    bool available = false;
    auto picked = PickWithFileDialog(owner, title, initialFolder, available);
    if (available) return picked;
    return PickWithBrowseDialog(owner, title, initialFolder);
}

}  // namespace platform
