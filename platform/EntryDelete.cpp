/*
 * Deletes a chosen entry either through the shell's IFileOperation with the Recycle Bin flag or by
 * its own recursive walk, and turns any failure into the system's message text. DeleteTree and
 * DeleteContents call each other down the folder, noting into one FirstError. MoveToRecycleBin
 * holds a COM apartment for the whole call and reports success only when the entry is gone
 * afterwards.
 */
#include "platform/EntryDelete.h"

#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "platform/Win32Owners.h"

namespace platform {
namespace {

constexpr wchar_t kExtendedPrefix[] = L"\\\\?\\";

// The first error met while deleting a tree, with the path it was met on.
struct FirstError {
    DWORD code = ERROR_SUCCESS;
    std::wstring path;
    // Later failures are dropped, so the reason reported is where the walk first went wrong; the
    // walk itself carries on.
    void Note(DWORD error, const std::wstring& at) {
        if (code != ERROR_SUCCESS) return;
        code = error;
        path = at;
    }
};

void DeleteTree(const std::wstring& path, FirstError& error);

// A real folder's contents; links below it are deleted by DeleteTree as themselves.
void DeleteContents(const std::wstring& folder, FirstError& error) {
    WIN32_FIND_DATAW entry;
    HANDLE find = ::FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &entry,
                                     FindExSearchNameMatch, nullptr, 0);
    // A folder that cannot be listed is noted and left; DeleteTree still tries RemoveDirectoryW on
    // it afterwards.
    if (find == INVALID_HANDLE_VALUE) return error.Note(::GetLastError(), folder);
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") DeleteTree(folder + L"\\" + name, error);
    } while (::FindNextFileW(find, &entry));
    ::FindClose(find);
}

void DeleteTree(const std::wstring& path, FirstError& error) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return error.Note(::GetLastError(), path);
    // Confirmed by the user twice: a read-only entry goes too, as Explorer's delete does.
    if (attributes & FILE_ATTRIBUTE_READONLY)
        ::SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    const bool link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    // A junction or symbolic link to a folder carries both bits and is removed with
    // RemoveDirectoryW without being entered.
    if (folder && !link) DeleteContents(path, error);
    // Contents are removed first so RemoveDirectoryW finds the folder empty; any child left behind
    // makes it fail here.
    const BOOL deleted = folder ? ::RemoveDirectoryW(path.c_str()) : ::DeleteFileW(path.c_str());
    if (!deleted) return error.Note(::GetLastError(), path);
    // Some file systems accept the request and keep the entry (Wine on a Linux link).
    if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
        error.Note(ERROR_ACCESS_DENIED, path);
}

std::wstring HresultText(HRESULT result) {
    return SystemErrorText(static_cast<DWORD>(result));
}

// Joins this thread's apartment for the file operation, or uses the one it is in.
class ComApartment {
  public:
    // S_FALSE, returned when the thread already has this kind of apartment, also counts as joined
    // and is balanced by CoUninitialize; a thread in another kind fails, and nothing is undone.
    ComApartment()
        : joined_(SUCCEEDED(
              ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
    ~ComApartment() {
        if (joined_) ::CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

  private:
    bool joined_;
};

}  // namespace

std::wstring SystemErrorText(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // FormatMessageW returns 0 for a code it has no text for; the result then is the hex code
    // alone.
    std::wstring result = length ? std::wstring(text, length) : std::wstring();
    ::LocalFree(text);
    while (!result.empty() && (result.back() == L'\n' || result.back() == L'\r')) result.pop_back();
    wchar_t code[16];
    ::wsprintfW(code, L"0x%08X", error);
    return result.empty() ? code : result + L" (" + code + L")";
}

std::wstring PathForDeletion(const std::wstring& path) {
    if (path.size() < MAX_PATH || path.rfind(kExtendedPrefix, 0) == 0) return path;
    // A share path \\server\share\x becomes \\?\UNC\server\share\x: the two leading backslashes
    // are replaced, not kept.
    if (path.rfind(L"\\\\", 0) == 0) return std::wstring(L"\\\\?\\UNC\\") + path.substr(2);
    return kExtendedPrefix + path;
}

DeleteOutcome DeletePermanently(const std::wstring& path) {
    FirstError error;
    DeleteTree(PathForDeletion(path), error);
    if (error.code == ERROR_SUCCESS) return {};
    // The reason is the message, a carriage return, then the path it was met on.
    return {DeleteOutcome::Result::Failed, SystemErrorText(error.code) + L"\r" + error.path};
}

DeleteOutcome MoveToRecycleBin(HWND owner, const std::wstring& path) {
    const ComApartment apartment;
    const auto notRecycled = [](HRESULT result) {
        return DeleteOutcome{DeleteOutcome::Result::NotRecycled, HresultText(result)};
    };
    ComPtr<IFileOperation> operation;
    HRESULT result = ::CoCreateInstance(CLSID_FileOperation, nullptr, CLSCTX_ALL,
                                        IID_PPV_ARGS(operation.Receive()));
    if (FAILED(result)) return notRecycled(result);
    // Confirmed already; the system still warns before anything would not be recycled.
    result =
        operation->SetOperationFlags(FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT |
                                     FOF_ALLOWUNDO | FOFX_RECYCLEONDELETE | FOF_WANTNUKEWARNING);
    if (FAILED(result)) return notRecycled(result);
    operation->SetOwnerWindow(owner);
    ComPtr<IShellItem> item;
    result = ::SHCreateItemFromParsingName(PathForDeletion(path).c_str(), nullptr,
                                           IID_PPV_ARGS(item.Receive()));
    // A path the shell cannot parse is Failed rather than NotRecycled.
    if (FAILED(result)) return {DeleteOutcome::Result::Failed, HresultText(result)};
    result = operation->DeleteItem(item.Get(), nullptr);
    if (FAILED(result)) return notRecycled(result);
    result = operation->PerformOperations();
    BOOL aborted = FALSE;
    operation->GetAnyOperationsAborted(&aborted);
    // A successful return still counts as failure when any operation was aborted or the path still
    // exists.
    if (SUCCEEDED(result) && !aborted &&
        ::GetFileAttributesW(PathForDeletion(path).c_str()) == INVALID_FILE_ATTRIBUTES)
        return {};
    // The reason is then the failing HRESULT's text, or ERROR_CANCELLED's when the call itself
    // reported success.
    return {DeleteOutcome::Result::Failed,
            HresultText(FAILED(result) ? result : HRESULT_FROM_WIN32(ERROR_CANCELLED))};
}

}  // namespace platform
