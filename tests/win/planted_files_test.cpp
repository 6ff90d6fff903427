// A file planted in the folder the user exports to must never run with the program's rights:
// the real save dialog leaves the current directory where it was, and libraries are not
// looked for there.
#include <windows.h>

#include <deque>
#include <gtest/gtest.h>

#include "platform/LibrarySearch.h"
#include "platform/SaveDialog.h"
#include "platform/SystemFolders.h"
#include "support/TempFolder.h"

namespace {

using testing_support::TempFolder;

std::wstring CurrentDirectory() {
    wchar_t folder[MAX_PATH] = {};
    ::GetCurrentDirectoryW(MAX_PATH, folder);
    return folder;
}

// Sets the current directory for one test and puts the scratch folder back afterwards.
class InFolder {
  public:
    explicit InFolder(const std::wstring& folder) : before_(CurrentDirectory()) {
        ::SetCurrentDirectoryW(folder.c_str());
    }
    ~InFolder() { ::SetCurrentDirectoryW(before_.c_str()); }

  private:
    std::wstring before_;
};

// Answers the save dialog as a user would: types into the name box and presses Save, once
// per tick of a timer that the dialog's own message loop runs, until nothing is left to type.
std::deque<std::wstring> toType;

BOOL CALLBACK TypeIntoDialog(HWND window, LPARAM) {
    wchar_t className[16] = {};
    ::GetClassNameW(window, className, 16);
    if (std::wstring(className) != L"#32770" || !::IsWindowVisible(window)) return TRUE;
    constexpr int kNameCombo = 0x47c, kNameEdit = 0x480;  // cmb13, edt1
    if (!::SetDlgItemTextW(window, kNameCombo, toType.front().c_str()))
        ::SetDlgItemTextW(window, kNameEdit, toType.front().c_str());
    toType.pop_front();
    ::PostMessageW(window, WM_COMMAND, IDOK, 0);
    return FALSE;
}

void CALLBACK AnswerSaveDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    if (!toType.empty()) ::EnumThreadWindows(::GetCurrentThreadId(), TypeIntoDialog, 0);
    if (toType.empty()) ::KillTimer(nullptr, timer);
}

TEST(PlantedFiles, TheSaveDialogLeavesTheCurrentDirectoryWhereItWas) {
    TempFolder temp;
    const std::wstring start = temp.Folder(L"start"), exports = temp.Folder(L"导出");
    InFolder in(start);
    toType = {exports, L"tree"};  // opens the folder, then names the file in it
    ::SetTimer(nullptr, 0, 20, AnswerSaveDialog);
    const auto chosen = platform::ShowSaveDialog(nullptr, {L"*.html|*.html", L"html", 0});
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, exports + L"\\tree.html");
    EXPECT_EQ(CurrentDirectory(), start);
}

// A library asked for by its bare name is looked for in System32, not in the current
// directory: a copy of a harmless library of the tests is planted there under a new name.
TEST(PlantedFiles, ALibraryInTheCurrentDirectoryIsNotLoaded) {
    TempFolder temp;
    const std::wstring library = platform::ExecutableFolder() + L"planted-library.dll";
    const std::wstring planted = temp.Path() + L"\\spandle-planted.dll";
    ASSERT_TRUE(::CopyFileW(library.c_str(), planted.c_str(), FALSE));
    InFolder in(temp.Path());
    const auto load = [] {
        HMODULE module = ::LoadLibraryW(L"spandle-planted.dll");
        if (module) ::FreeLibrary(module);
        return module != nullptr;
    };
    ASSERT_TRUE(load()) << "unrestricted, the search looks in the current directory";
    platform::RestrictLibrarySearch();
    EXPECT_FALSE(load());
}

}  // namespace
