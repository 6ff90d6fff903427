// Folders arriving from the shell: the command line, dropped files, the Explorer verb.
#include <shlobj.h>

#include <functional>

#include "platform/AppError.h"
#include "platform/Win32Owners.h"
#include "scan/model/Utf16.h"
#include "settings/ExplorerVerb.h"
#include "shared/GatedReader.h"
#include "support/DropFiles.h"
#include "support/FormFixture.h"
#include "support/TempFolder.h"
#include "testkit/SyntheticReader.h"

namespace {

using testing_support::FormFixture;
using testing_support::MakeDrop;
using testing_support::TempFolder;

std::wstring ReadDefaultValue(const std::wstring& key) {
    wchar_t value[1024] = {};
    DWORD size = sizeof value;
    if (::RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value,
                       &size) != ERROR_SUCCESS)
        return L"<none>";
    return value;
}

// SetUp is left empty so each test starts the form with its own command line through StartWith.
class CommandLine : public FormFixture {
  protected:
    void SetUp() override {}
    void StartWith(const std::wstring& arguments) {
        app::FormOptions options;
        options.commandLine = arguments;
        CreateForm(std::move(options));
    }
};

TEST_F(CommandLine, AFolderIsAnalysedOnceAtTheFirstActivation) {
    TempFolder temp;
    const std::wstring folder = temp.Folder(L"My Data");
    temp.File(L"My Data\\a.bin", 321);
    // The folder name has a blank, so it is quoted; the second argument is ignored.
    StartWith(L"\"" + folder + L"\" second-argument");
    EXPECT_EQ(form->LabCur.Text(), folder);
    EXPECT_EQ(form->Label1.Text(), L"");
    // The first activation takes the pending path and runs the scan, emptying it.
    EXPECT_TRUE(form->FPendingPath.empty());  // taken at the activation
    EXPECT_EQ(form->Label13.Text(), L"完成");
    EXPECT_EQ(form->Model().SizeOf(form->Model().Root()), 321);
    // Label13 is cleared, then the window is activated again; if it stays empty, no second scan
    // started.
    form->Label13.SetText(L"");
    ::SendMessageW(form->Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(form->Label13.Text(), L"");  // later activations start nothing
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(CommandLine, AnythingButAnExistingFolderWarnsOnceAndStartsIdle) {
    TempFolder temp;
    const std::wstring file = temp.File(L"x.txt", 1);
    const struct {
        std::wstring arguments;
        size_t warnings;
    } cases[] = {{L"", 0}, {L"   ", 0}, {file, 1}, {L"\"" + temp.Path() + L"\\nothing\"", 1}};
    for (const auto& c : cases) {
        services.messages.clear();
        StartWith(c.arguments);
        ASSERT_EQ(services.messages.size(), c.warnings) << c.arguments;
        if (c.warnings) {
            EXPECT_EQ(services.messages[0].text, L"请选择文件夹!");
            EXPECT_EQ(services.messages[0].type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
        }
        EXPECT_TRUE(form->FPath.empty());
        EXPECT_EQ(form->Label1.Text(), L"KestrumSpandle");
        EXPECT_EQ(form->Label13.Text(), L"");
    }
}

TEST_F(CommandLine, AQuotedDriveRootKeepsItsBackslash) {
    StartWith(L"\"C:\\\"");
    EXPECT_EQ(form->LabCur.Text(), L"C:\\");
    EXPECT_EQ(form->FPath, L"C:\\");
}

class DroppedFiles : public FormFixture {};

// The first drop starts with a file, so nothing is analysed, though folders follow it. The second
// drop starts with a folder, so only that folder is analysed and the report page is shown.
TEST_F(DroppedFiles, OnlyAFirstNameThatIsAFolderIsAnalysed) {
    TempFolder temp;
    const std::wstring a = temp.Folder(L"a"), b = temp.Folder(L"b");
    temp.File(L"a\\f.bin", 11);
    const std::wstring file = temp.File(L"f.txt", 1);
    ::SendMessageW(form->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({file, a, b})),
                   0);
    EXPECT_TRUE(form->FPath.empty());
    EXPECT_EQ(form->Model().Root(), scan::kNoNode);
    form->TBAbout.PerformClick();
    ::SendMessageW(form->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({a, b, file})),
                   0);
    EXPECT_EQ(form->FPath, a);
    EXPECT_EQ(form->LabCur.Text(), a);
    EXPECT_EQ(form->Model().SizeOf(form->Model().Root()), 11);
    EXPECT_EQ(form->RzPageControlMain.ActivePage(), app::TFormSpandle::TabReport);
    // TBAbout is still down after the drop.
    EXPECT_TRUE(form->TBAbout.Down());
    EXPECT_EQ(form->Label1.Text(), L"KestrumSpandle");  // a drop leaves the About label alone
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(DroppedFiles, ANameLongerThanMaxPathArrivesWhole) {
    TempFolder temp;
    std::wstring relative;
    for (int i = 0; i < 6; ++i) {
        // Six names of 50 characters make the relative path alone 305 characters long.
        relative += (i ? L"\\" : L"") + std::wstring(50, static_cast<wchar_t>(L'a' + i));
        temp.Folder(relative);
    }
    temp.File(relative + L"\\deep.bin", 77);
    const std::wstring deep = temp.Path() + L"\\" + relative;
    ASSERT_GT(deep.size(), 260u);
    ::SendMessageW(form->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({deep})), 0);
    EXPECT_EQ(form->FPath, deep);
    EXPECT_EQ(form->Label13.Text(), L"完成");
    EXPECT_EQ(form->Model().SizeOf(form->Model().Root()), 77);
}

TEST_F(DroppedFiles, ADropDuringAScanIsRefused) {
    TempFolder temp;
    const std::wstring other = temp.Folder(L"other");
    const scan::SyntheticReader synthetic(scan::ToUtf16(temp.Path()), scan::SyntheticShape{});
    // The gated reader wraps the synthetic tree, so the scan can be held while the drop arrives.
    testing_support::GatedReader reader(synthetic);
    app::FormOptions options;
    options.reader = &reader;
    CreateForm(std::move(options));
    // Set directly, so Run scans temp and LabCur is never filled by a chooser.
    form->FPath = temp.Path();
    HWND window = form->Handle();
    HDROP drop = MakeDrop({other});
    testing_support::WhileGated user(
        reader, [&] { ::SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0); });
    form->BTNRun.PerformClick();
    ASSERT_TRUE(user.Join());
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, L"正在扫描，请先取消!");
    EXPECT_EQ(form->FPath, temp.Path());
    EXPECT_EQ(form->LabCur.Text(), L"");
    // Count minus the root node equals the synthetic tree's entries, so the scan of the first path
    // ran to the end undisturbed.
    EXPECT_EQ(form->Model().Count() - 1, synthetic.Expected().entries);
}

class ExplorerVerb : public FormFixture {};

TEST_F(ExplorerVerb, RegisteringTwiceRewritesTheSameQuotedCommand) {
    wchar_t exe[MAX_PATH];
    ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    // Registering twice must succeed both times and leave the same values behind.
    for (int i = 0; i < 2; ++i) form->BTNAddReg.PerformClick();
    ASSERT_EQ(services.messages.size(), 2u);
    for (const auto& m : services.messages) {
        EXPECT_EQ(m.text, L"系统右键菜单已注册！");
        EXPECT_EQ(m.caption, L"提示信息");
        EXPECT_EQ(m.type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
    }
    EXPECT_EQ(ReadDefaultValue(L"Folder\\shell\\spandle"), L"KestrumSpandle [Velmora]");
    EXPECT_EQ(ReadDefaultValue(L"Folder\\shell\\spandle\\command"),
              L"\"" + std::wstring(exe) + L"\" \"%1\"");

    form->BTNDelReg.PerformClick();
    EXPECT_EQ(ReadDefaultValue(L"Folder\\shell\\spandle"), L"<none>");
    form->BTNDelReg.PerformClick();  // nothing left to remove is still a success
    ASSERT_EQ(services.messages.size(), 4u);
    EXPECT_EQ(services.messages[2].text, L"系统右键菜单已删除！");
    EXPECT_EQ(services.messages[3].text, L"系统右键菜单已删除！");
    EXPECT_EQ(services.messages[3].type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
}

TEST(FolderVerbCommand, QuotesAPathWithBlanks) {
    EXPECT_EQ(settings::FolderVerbCommand(L"C:\\Program Files\\Spandle\\Spandle.exe"),
              L"\"C:\\Program Files\\Spandle\\Spandle.exe\" \"%1\"");
}

constexpr wchar_t kVerbKey[] = L"Folder\\shell\\spandle";
constexpr wchar_t kCommandKey[] = L"Folder\\shell\\spandle\\command";

// Opens the key for reading only, to test whether it exists.
bool KeyExists(const wchar_t* path) {
    platform::RegistryKey key;
    return ::RegOpenKeyExW(HKEY_CLASSES_ROOT, path, 0, KEY_READ, key.Receive()) == ERROR_SUCCESS;
}

// RegCreateKeyExW also creates missing parent keys. With a null value only the key is made and it
// gets no default value. The byte count includes the terminating null.
void WriteDefaultValue(const wchar_t* path, const wchar_t* value, DWORD options = 0) {
    platform::RegistryKey key;
    ASSERT_EQ(::RegCreateKeyExW(HKEY_CLASSES_ROOT, path, 0, nullptr, options, KEY_SET_VALUE,
                                nullptr, key.Receive(), nullptr),
              ERROR_SUCCESS);
    // The value size is given in bytes including the terminating null, so the stored REG_SZ is
    // properly terminated.
    if (value)
        ::RegSetValueExW(key.Get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                         static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t)));
}

// The two keys as Explorer sees them: whether each exists and its default value.
std::vector<std::wstring> VerbState() {
    // Four strings: whether the verb key exists and its value, then the same for the command key.
    std::vector<std::wstring> state;
    for (const wchar_t* key : {kVerbKey, kCommandKey}) {
        state.push_back(KeyExists(key) ? L"key" : L"no key");
        state.push_back(ReadDefaultValue(key));
    }
    return state;
}

class ExplorerVerbFailure : public ::testing::Test {
  protected:
    // The whole verb tree is deleted before and after each test, so no registration is carried
    // between tests or left behind.
    void SetUp() override { ::RegDeleteTreeW(HKEY_CLASSES_ROOT, kVerbKey); }
    void TearDown() override { ::RegDeleteTreeW(HKEY_CLASSES_ROOT, kVerbKey); }
};

// For each starting state and each key the hook refuses, RegisterFolderVerb must throw and the two
// keys must read exactly as before.
TEST_F(ExplorerVerbFailure, AFailedStepPutsBackWhatTheEarlierStepsChanged) {
    const struct {
        const char* before;
        std::function<void()> arrange;
    } cases[] = {
        {"nothing registered", [] {}},
        {"registered by an older copy",
         [] {
             WriteDefaultValue(kVerbKey, L"旧的名字");
             WriteDefaultValue(kCommandKey, L"\"C:\\old\\Spandle.exe\" \"%1\"");
         }},
        {"a verb key without a value or a command", [] { WriteDefaultValue(kVerbKey, nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        ::RegDeleteTreeW(HKEY_CLASSES_ROOT, kVerbKey);
        c.arrange();
        const std::vector<std::wstring> before = VerbState();
        // Failing at the verb key tests the first step; failing at the command key tests undoing a
        // verb key that was already written.
        for (const wchar_t* failingKey : {kVerbKey, kCommandKey}) {
            const settings::VerbWriteHook failAt = [&](const std::wstring& key) {
                if (key == failingKey) throw platform::AppError(L"refused");
            };
            EXPECT_THROW(settings::RegisterFolderVerb(L"KestrumSpandle [Velmora]",
                                                      L"T:\\Spandle.exe", failAt),
                         platform::AppError);
            EXPECT_EQ(VerbState(), before) << testing::PrintToString(std::wstring(failingKey));
        }
    }
}

TEST_F(ExplorerVerbFailure, ARefusedCommandKeyIsReportedAndLeavesNoEntryWithoutCommand) {
    // Below a volatile key the system refuses to make a lasting one: the caption is written,
    // then the command key fails, as a real refusal would.
    WriteDefaultValue(kVerbKey, nullptr, REG_OPTION_VOLATILE);
    testing_support::FakeServices services;
    app::FormOptions options;
    // The form is built here without the fixture, with quitOnClose turned off.
    options.quitOnClose = false;
    app::TFormSpandle form(std::move(options));
    form.BTNAddReg.PerformClick();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, L"系统右键菜单注册失败！");
    EXPECT_EQ(services.messages[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    // The volatile verb key existed before and remains, still without a value, and no command key
    // is made, so no entry is left without a command.
    EXPECT_EQ(VerbState(), (std::vector<std::wstring>{L"key", L"<none>", L"no key", L"<none>"}));
}

// Wine has no integrity levels; what counts is that the window asks for the three messages.
class ExplorerDrops : public FormFixture {};

TEST_F(ExplorerDrops, ANonElevatedExplorerMayDropOnTheMainWindow) {
    const HWND main = form->Handle();
    // The comparison is exact: these three messages, in this order, all for the main window.
    EXPECT_EQ(services.allowedMessages,
              (std::vector<testing_support::AllowedMessage>{
                  {main, WM_DROPFILES}, {main, WM_COPYDATA}, {main, 0x0049}}));
}

}  // namespace
