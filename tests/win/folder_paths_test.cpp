// Paths as they enter the program (command line, drop, folder dialog): made full and tidy
// once, then checked and scanned as that one folder; and the file system seen without WOW64
// redirection.
#include <atomic>

#include "platform/FolderCheck.h"
#include "platform/Wow64Redirection.h"
#include "scan/model/Utf16.h"
#include "support/DropFiles.h"
#include "support/FormFixture.h"
#include "support/TempFolder.h"

namespace {

using testing_support::FormFixture;
using testing_support::TempFolder;

// The current folder for a while: relative paths are relative to it.
class CurrentFolder {
  public:
    explicit CurrentFolder(const std::wstring& folder) {
        wchar_t previous[MAX_PATH];
        ::GetCurrentDirectoryW(MAX_PATH, previous);
        previous_ = previous;
        ::SetCurrentDirectoryW(folder.c_str());
    }
    ~CurrentFolder() { ::SetCurrentDirectoryW(previous_.c_str()); }

  private:
    std::wstring previous_;
};

class FolderPaths : public FormFixture {
  protected:
    void SetUp() override {}
    // Analyses the path as it arrives by one of the three ways in.
    void Enter(int way, const std::wstring& path) {
        services.messages.clear();
        if (way == 0) {
            app::FormOptions options;
            options.commandLine = L"\"" + path + L"\"";
            CreateForm(std::move(options));  // analysed at the first activation
            return;
        }
        CreateForm({});
        if (way == 1) {
            ::SendMessageW(form->Handle(), WM_DROPFILES,
                           reinterpret_cast<WPARAM>(testing_support::MakeDrop({path})), 0);
        } else {
            services.folderAnswers = {path};
            form->RzBtnDirectory.PerformClick();  // auto-analysis is on
        }
    }
};

// Windows' own file functions tidy these paths, but a scan through \\?\ takes them
// literally: each must still count the whole folder.
TEST_F(FolderPaths, PathsWindowsWouldTidyAreScannedAsTheFolderTheyName) {
    TempFolder temp;
    temp.File(L"a.bin", 1234);
    temp.Folder(L"sub");
    temp.File(L"sub\\b.bin", 66);
    const std::wstring parent = temp.Path().substr(0, temp.Path().find_last_of(L'\\'));
    const std::wstring name = temp.Path().substr(parent.size() + 1);
    const CurrentFolder current(parent);
    const std::wstring paths[] = {temp.Path() + L"\\sub\\..", temp.Path() + L"\\.",
                                  temp.Path() + L" ", name, L".\\" + name + L"\\sub\\..\\"};
    const wchar_t* ways[] = {L"command line", L"drop", L"folder dialog"};
    for (int way = 0; way < 3; ++way) {
        for (const std::wstring& path : paths) {
            Enter(way, path);
            const std::wstring where = std::wstring(ways[way]) + L": \"" + path + L"\"";
            EXPECT_TRUE(services.messages.empty()) << testing::PrintToString(where);
            EXPECT_TRUE(form->FPath == temp.Path() || form->FPath == temp.Path() + L"\\")
                << testing::PrintToString(where) << " made " << testing::PrintToString(form->FPath);
            EXPECT_EQ(form->LabCur.Text(), form->FPath);
            EXPECT_EQ(form->Label13.Text(), L"完成") << testing::PrintToString(where);
            const auto& model = form->Model();
            ASSERT_NE(model.Root(), scan::kNoNode) << testing::PrintToString(where);
            EXPECT_EQ(model.Name(model.Root()), scan::ToUtf16(temp.Path()))
                << testing::PrintToString(where);
            EXPECT_EQ(model.SizeOf(model.Root()), 1300) << testing::PrintToString(where);
        }
    }
}

// What the fake calls saw, by thread.
struct RedirectionCalls {
    static inline DWORD uiThread = 0;
    static inline std::atomic<int> uiDisabled{0}, uiReverted{0}, workerDisabled{0};
    static inline std::atomic<bool> mismatch{false};
    static BOOL WINAPI Disable(PVOID* previous) {
        *previous = reinterpret_cast<PVOID>(0x5A);
        ++(::GetCurrentThreadId() == uiThread ? uiDisabled : workerDisabled);
        return TRUE;
    }
    static BOOL WINAPI Revert(PVOID previous) {
        if (previous != reinterpret_cast<PVOID>(0x5A) || ::GetCurrentThreadId() != uiThread)
            mismatch = true;
        ++uiReverted;
        return TRUE;
    }
};

// Wine has no WOW64 redirection to show; the calls are seen through the seam instead.
TEST_F(FolderPaths, TheCheckAndTheScanSeeTheFileSystemWithoutRedirection) {
    TempFolder temp;
    temp.File(L"a.bin", 5);
    RedirectionCalls::uiThread = ::GetCurrentThreadId();
    const platform::Wow64RedirectionCalls fake{&RedirectionCalls::Disable,
                                               &RedirectionCalls::Revert};
    platform::ReplaceWow64RedirectionCalls(&fake);
    EXPECT_TRUE(platform::FolderExists(temp.Path()));
    EXPECT_EQ(RedirectionCalls::uiDisabled, 1);
    EXPECT_EQ(RedirectionCalls::uiReverted, 1);  // the user-interface thread gets it back

    app::FormOptions options;
    options.scanWorkers = 2;
    CreateForm(std::move(options));
    ::SendMessageW(form->Handle(), WM_DROPFILES,
                   reinterpret_cast<WPARAM>(testing_support::MakeDrop({temp.Path()})), 0);
    platform::ReplaceWow64RedirectionCalls(nullptr);
    EXPECT_EQ(form->Model().SizeOf(form->Model().Root()), 5);
    EXPECT_GE(RedirectionCalls::uiDisabled, 3);  // the drop's check and the run's
    EXPECT_EQ(RedirectionCalls::uiReverted, RedirectionCalls::uiDisabled.load());
    EXPECT_EQ(RedirectionCalls::workerDisabled, 2);  // each scan thread, for good
    EXPECT_FALSE(RedirectionCalls::mismatch);
}

}  // namespace
