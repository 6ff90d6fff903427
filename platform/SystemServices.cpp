/*
 * Supplies the real services behind the Services interface, where each method passes straight to
 * the matching Win32 call or to the folder, save or open dialog. Current returns a function-local
 * static instance unless Replace has stored another object. That object stays owned by whoever
 * passed it in. Replace is a plain pointer assignment with no locking.
 */
#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <vector>

#include "platform/FolderDialog.h"
#include "platform/SaveDialog.h"
#include "platform/Services.h"
#include "platform/Win32Owners.h"

namespace platform {
namespace {

class SystemServices final : public Services {
  public:
    int MessageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                   UINT type) override {
        return ::MessageBoxW(owner, text.c_str(), caption.c_str(), type);
    }

    // An empty verb reaches the shell as a null pointer, not as an empty string.
    void ShellExecute(HWND owner, const std::wstring& verb, const std::wstring& file,
                      int show) override {
        ::ShellExecuteW(owner, verb.empty() ? nullptr : verb.c_str(), file.c_str(), nullptr,
                        nullptr, show);
    }

    void ShellExecuteInvokeIdList(const std::wstring& verb, const std::wstring& file) override {
        SHELLEXECUTEINFOW info{};
        info.cbSize = sizeof info;
        // Only the size, mask, verb and file are set; the zeroed structure leaves the owner,
        // parameters and show state empty, and the call's result is dropped.
        info.fMask = SEE_MASK_INVOKEIDLIST;
        info.lpVerb = verb.c_str();
        info.lpFile = file.c_str();
        ::ShellExecuteExW(&info);
    }

    void RunProgram(const std::wstring& program, const std::wstring& commandLine,
                    int show) override {
        // With no program there is nothing to start, and the command line alone is never used.
        if (program.empty()) return;
        // CreateProcessW may write into its command line, so it gets a writable NUL-terminated
        // copy rather than the string's own buffer.
        std::vector<wchar_t> buffer(commandLine.begin(), commandLine.end());
        buffer.push_back(L'\0');
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        // The flag makes the new program use wShowWindow for its first window.
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(show);
        PROCESS_INFORMATION process{};
        if (::CreateProcessW(program.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &startup, &process)) {
            // Nothing waits for the program: its handles are let go at once.
            const KernelHandle thread(process.hThread);
            const KernelHandle started(process.hProcess);
        }
    }

    void AllowMessageFromLowerIntegrity(HWND window, UINT message) override {
        ::ChangeWindowMessageFilterEx(window, message, MSGFLT_ALLOW, nullptr);
    }

    std::optional<std::wstring> ChooseFolder(HWND owner, const std::wstring& title,
                                             const std::wstring& initialFolder) override {
        return ShowFolderDialog(owner, title, initialFolder);
    }

    std::optional<std::wstring> ChooseSaveFile(HWND owner,
                                               const SaveDialogRequest& request) override {
        return ShowSaveDialog(owner, request);
    }

    std::optional<std::wstring> ChooseOpenFile(HWND owner,
                                               const SaveDialogRequest& request) override {
        return ShowOpenDialog(owner, request);
    }
};

// The instance is built on first use, so no system object exists until Current first needs one.
SystemServices& System() {
    static SystemServices services;
    return services;
}

// Not owned: Replace only stores the pointer, so the object must outlive every use until
// Replace(nullptr) is called.
Services* replacement = nullptr;

}  // namespace

Services& Current() {
    return replacement ? *replacement : System();
}

void Replace(Services* services) {
    replacement = services;
}

}  // namespace platform
