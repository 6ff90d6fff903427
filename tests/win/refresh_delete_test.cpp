// 刷新 and the deletes after a real analysis of a scratch folder: after each, the tree equals
// a fresh analysis of the same folder, and what the user kept (expanded folders, focus) is
// kept. Wine has no working IFileOperation (its methods answer E_NOTIMPL), so the Recycle
// Bin is checked for an honest refusal, and the deletes themselves through Shift+Del.
#include <deque>
#include <fstream>
#include <new>

#include "app/MessageTexts.h"
#include "commands/ContextMenu.h"
#include "platform/Win32Owners.h"
#include "scan/model/Utf16.h"
#include "scan/walk/Scanner.h"
#include "scan/walk/Win32DirectoryReader.h"
#include "shared/GatedReader.h"
#include "shared/TreeCompare.h"
#include "support/Files.h"
#include "support/FormFixture.h"
#include "support/Screenshot.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;
using scan::NodeIndex;
using testing_support::FormFixture;
using testing_support::TempFolder;

// <temp>
//   a.txt 100    docs\  b.txt 2000, old\ c.txt 30, old\deep\ d.txt 4
//   media\ e.bin 9000, f\ g.bin 5
class RefreshDelete : public FormFixture {
  protected:
    void SetUp() override {
        FormFixture::SetUp();
        temp.File(L"a.txt", 100);
        temp.Folder(L"docs");
        temp.File(L"docs\\b.txt", 2000);
        temp.Folder(L"docs\\old");
        temp.File(L"docs\\old\\c.txt", 30);
        temp.Folder(L"docs\\old\\deep");
        temp.File(L"docs\\old\\deep\\d.txt", 4);
        temp.Folder(L"media");
        temp.File(L"media\\e.bin", 9000);
        temp.Folder(L"media\\f");
        temp.File(L"media\\f\\g.bin", 5);
        Analyse(temp.Path());
    }
    void Analyse(const std::wstring& folder) {
        analysed = folder;
        form->FPath = folder;
        form->BTNRun.PerformClick();
        Pump();
    }
    // The row of the entry at this path below the analysed folder ("" for its own row).
    NodeIndex Row(const std::wstring& relative) const {
        return RowOfPath(relative.empty() ? analysed + L"\\" : analysed + L"\\" + relative + L"\\");
    }
    void Focus(const std::wstring& relative) {
        ASSERT_NE(Row(relative), scan::kNoNode);
        form->FocusRow(Row(relative));
    }
    void Press(WPARAM key, bool shift = false) {
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        ::SetKeyboardState(keys);
        ::SendMessageW(form->vts.Handle(), WM_KEYDOWN, key, 0);
        keys[VK_SHIFT] = 0;
        ::SetKeyboardState(keys);
        Pump();
    }
    // The tree, 已扫描文件 and the row count equal a fresh analysis of the folder.
    void ExpectMatchesDisk() {
        const scan::TreeModel& model = form->Model();
        scan::TreeModel fresh(codePage);
        scan::Scanner scanner;
        ASSERT_TRUE(scanner.Start(scan::ToUtf16(analysed), fresh, reader));
        ASSERT_TRUE(scanner.Wait(60s));
        scan::test::ExpectSameTree(model, model.Root(), fresh, fresh.Root());
        EXPECT_EQ(model.ReachableCount(), fresh.Count());
        EXPECT_EQ(form->vts.TotalCount(), fresh.Count());
        EXPECT_EQ(form->Label9.Text(), std::to_wstring(fresh.Count() - 1));
        ExpectRowsShown();
    }
    // The grid shows the model's own walk over the expanded folders, row for row.
    void ExpectRowsShown() {
        const scan::TreeModel& model = form->Model();
        uint32_t i = 0;
        for (NodeIndex n = model.Root(); n != scan::kNoNode; n = model.NextVisible(n), ++i)
            ASSERT_EQ(form->vts.VisibleRowAt(i), n) << "row " << i;
        EXPECT_EQ(form->vts.VisibleCount(), i);
    }
    bool Expanded(const std::wstring& relative) const {
        return Row(relative) != scan::kNoNode && form->vts.Expanded(Row(relative));
    }
    void WaitForPages() {
        for (int i = 0; i < 3000 && form->TreemapPending(); ++i) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            Pump();
        }
        ASSERT_FALSE(form->TreemapPending());
    }
    std::vector<std::wstring> LargestNames() {
        std::vector<std::wstring> names;
        for (uint32_t i = 0; i < form->LargestGrid.VisibleCount(); ++i)
            names.push_back(form->LargestGrid.CellText(form->LargestGrid.VisibleRowAt(i), 0));
        return names;
    }

    TempFolder temp;
    std::wstring analysed;
    platform::AnsiCodePage codePage;
    scan::Win32DirectoryReader reader;
};

TEST_F(RefreshDelete, F5OnAFolderAfterAddsRemovesAndGrowthEqualsAFreshAnalysis) {
    form->vts.SetExpanded(Row(L"docs"), true);
    form->vts.SetExpanded(Row(L"docs\\old"), true);
    form->vts.SetExpanded(Row(L"media"), true);
    ::DeleteFileW((temp.Path() + L"\\docs\\old\\c.txt").c_str());
    temp.File(L"docs\\b.txt", 70000);
    temp.File(L"docs\\old\\new.txt", 123);
    temp.Folder(L"docs\\added");
    temp.File(L"docs\\added\\x.bin", 4096);
    Focus(L"docs");
    Press(VK_F5);
    ExpectMatchesDisk();
    EXPECT_TRUE(Expanded(L"docs"));
    EXPECT_TRUE(Expanded(L"docs\\old"));
    EXPECT_FALSE(Expanded(L"docs\\added"));
    EXPECT_TRUE(Expanded(L"media"));
    EXPECT_EQ(form->vts.FocusedRow(), Row(L"docs"));
    EXPECT_EQ(form->Label13.Text(), form->FMsgDone);
    EXPECT_TRUE(services.messages.empty());

    // A file's row: its own entry read again; one that is gone leaves the tree.
    temp.File(L"media\\e.bin", 12);
    Focus(L"media\\e.bin");
    form->PmTreeCommand(commands::kNRefresh);
    ExpectMatchesDisk();
    ::DeleteFileW((temp.Path() + L"\\media\\f\\g.bin").c_str());
    Focus(L"media\\f\\g.bin");
    Press(VK_F5);
    ExpectMatchesDisk();
    EXPECT_EQ(form->vts.FocusedRow(), Row(L"media\\f"));
}

// A folder an entry leaves changes on disk: its time in the tree is the one the disk gives
// now. The folders are dated long ago first, so a stale time cannot pass for the new one.
TEST_F(RefreshDelete, AFolderAnEntryLeavesTakesItsNewTime) {
    const FILETIME in2001{0xCCFE0000, 0x01C0EA2D};  // 2001-06-01 UTC
    for (const wchar_t* folder : {L"docs", L"media\\f"}) {
        const platform::KernelHandle entry(
            ::CreateFileW((temp.Path() + L"\\" + folder).c_str(), FILE_WRITE_ATTRIBUTES,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        ASSERT_TRUE(entry && ::SetFileTime(entry.Get(), nullptr, nullptr, &in2001)) << folder;
    }
    Analyse(temp.Path());
    const scan::WriteTime old = form->Model().OwnLastWrite(Row(L"docs"));
    ASSERT_EQ(scan::FileTimeOf(old), uint64_t{in2001.dwHighDateTime} << 32 | in2001.dwLowDateTime);
    services.messageAnswers = {IDYES, IDYES};
    Focus(L"docs\\b.txt");
    Press(VK_DELETE, true);
    ::DeleteFileW((temp.Path() + L"\\media\\f\\g.bin").c_str());
    Focus(L"media\\f\\g.bin");
    Press(VK_F5);
    ExpectMatchesDisk();
    EXPECT_GT(form->Model().OwnLastWrite(Row(L"docs")), old);
    EXPECT_GT(form->Model().OwnLastWrite(Row(L"media\\f")), old);
}

TEST_F(RefreshDelete, F5OnTheAnalysedFolderIsANewRun) {
    temp.File(L"later.bin", 5000);
    form->FPath = L"T:\\elsewhere";  // chosen meanwhile, not analysed
    Focus(L"");
    Press(VK_F5);
    ExpectMatchesDisk();
    EXPECT_EQ(form->FPath, analysed);
    EXPECT_EQ(form->Label13.Text(), form->FMsgDone);
}

// Lets a test change the reader of a window already made.
class SwitchReader final : public scan::DirectoryReader {
  public:
    explicit SwitchReader(const scan::DirectoryReader& first) : inner(&first) {}
    char16_t Separator() const override { return inner.load()->Separator(); }
    scan::ListStatus List(std::u16string_view path, const std::atomic<bool>& stop,
                          scan::DirectoryListing& out) const override {
        return inner.load()->List(path, stop, out);
    }
    std::atomic<const scan::DirectoryReader*> inner;
};

// Every folder of the tree holds the sum of its children, in bytes and on disk.
void ExpectConsistentTotals(const scan::TreeModel& model) {
    for (NodeIndex n = model.Root(); n != scan::kNoNode; n = model.Next(n)) {
        if (!model.IsFolder(n)) continue;
        scan::Size bytes = 0, onDisk = 0;
        for (uint32_t i = 0; i < model.ChildCount(n); ++i) {
            bytes += model.SizeOf(model.Child(n, i));
            onDisk += model.SizeOnDisk(model.Child(n, i));
        }
        EXPECT_EQ(model.SizeOf(n), bytes);
        EXPECT_EQ(model.SizeOnDisk(n), onDisk);
    }
}

TEST_F(RefreshDelete, ACancelledRefreshLeavesTheFolderFlaggedWithConsistentTotals) {
    SwitchReader through(reader);
    app::FormOptions options;
    options.reader = &through;
    CreateForm(std::move(options));
    Analyse(temp.Path());
    temp.File(L"docs\\old\\more.txt", 500);
    testing_support::GatedReader gate(reader, scan::ToUtf16(temp.Path() + L"\\docs\\old\\"));
    through.inner = &gate;
    Focus(L"docs");
    HWND cancel = form->BTNCancel.Handle();
    testing_support::WhileGated user(gate, [cancel] { ::SendMessageW(cancel, BM_CLICK, 0, 0); });
    form->PmTreeCommand(commands::kNRefresh);
    ASSERT_TRUE(user.Join());
    Pump();
    const scan::TreeModel& model = form->Model();
    EXPECT_EQ(model.ReadStateOf(Row(L"docs")), scan::ReadState::Cancelled);
    EXPECT_EQ(form->Label13.Text(), form->FMsgCancelled);
    EXPECT_FALSE(form->RunInProgress());
    EXPECT_TRUE(form->BTNRun.Enabled());
    ExpectConsistentTotals(model);
    EXPECT_EQ(model.SizeOf(Row(L"media")), 9000 + 5);
    EXPECT_NE(form->vtsGetNote(Row(L"docs")), L"");
}

// A reader that runs out of memory when it lists one folder.
class OutOfMemoryAt final : public scan::DirectoryReader {
  public:
    OutOfMemoryAt(const scan::DirectoryReader& inner, std::u16string folder)
        : inner_(inner), folder_(std::move(folder)) {}
    char16_t Separator() const override { return inner_.Separator(); }
    scan::ListStatus List(std::u16string_view path, const std::atomic<bool>& stop,
                          scan::DirectoryListing& out) const override {
        if (path == folder_) throw std::bad_alloc();
        return inner_.List(path, stop, out);
    }

  private:
    const scan::DirectoryReader& inner_;
    const std::u16string folder_;
};

TEST_F(RefreshDelete, MemoryRunningOutDuringARefreshKeepsWhatWasReadAndSaysSo) {
    SwitchReader through(reader);
    app::FormOptions options;
    options.reader = &through;
    CreateForm(std::move(options));
    Analyse(temp.Path());
    const OutOfMemoryAt failing(reader, scan::ToUtf16(temp.Path() + L"\\docs\\old\\"));
    through.inner = &failing;
    Focus(L"docs");
    form->PmTreeCommand(commands::kNRefresh);
    Pump();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text.rfind(L"内存不足，分析已停止：扫描文件夹时内存用尽", 0),
              0u);
    const scan::TreeModel& model = form->Model();
    EXPECT_EQ(model.ReadStateOf(Row(L"docs")), scan::ReadState::Cancelled);
    EXPECT_EQ(form->Label13.Text(), form->FMsgCancelled);
    EXPECT_TRUE(form->BTNRun.Enabled());
    ExpectConsistentTotals(model);
    EXPECT_EQ(model.SizeOf(Row(L"media")), 9000 + 5);
}

// During a run (the grid empty and updating) and during a refresh, F5 and Del on the grid
// and on the treemap answer that a scan is running; nothing is deleted.
TEST_F(RefreshDelete, BothCommandsAreRefusedDuringARunOrARefresh) {
    SwitchReader through(reader);
    app::FormOptions options;
    options.reader = &through;
    CreateForm(std::move(options));
    for (bool duringRefresh : {false, true}) {
        SCOPED_TRACE(duringRefresh ? "refresh" : "run");
        through.inner = &reader;
        Analyse(temp.Path());
        services.messages.clear();
        Focus(L"docs\\b.txt");
        testing_support::GatedReader gate(reader);
        through.inner = &gate;
        HWND grid = form->vts.Handle(), treemap = form->Treemap.Handle();
        testing_support::WhileGated user(gate, [&] {
            for (HWND window : {grid, treemap}) {
                ::SendMessageW(window, WM_KEYDOWN, VK_F5, 0);
                ::SendMessageW(window, WM_KEYDOWN, VK_DELETE, 0);
            }
        });
        if (duringRefresh) {
            Focus(L"docs");
            form->PmTreeCommand(commands::kNRefresh);
        } else {
            form->BTNRun.PerformClick();
        }
        ASSERT_TRUE(user.Join());
        ASSERT_EQ(services.messages.size(), 4u);
        for (const auto& m : services.messages) EXPECT_EQ(m.text, form->FMsgBusy);
        EXPECT_TRUE(testing_support::PathExists(temp.Path() + L"\\docs\\b.txt"));
    }
}

bool Contains(const std::wstring& text, const std::wstring& part) {
    return text.find(part) != std::wstring::npos;
}

// Shift+Del: two confirmations naming the entry, then it is gone from the disk and from every
// figure, with no rescan. Files, folders and names beyond MAX_PATH alike.
TEST_F(RefreshDelete, ShiftDelDeletesPermanentlyAndEveryFigureFollows) {
    // Within Linux's 255 bytes a name (3 bytes a character), beyond MAX_PATH in all.
    const std::wstring longFolder(80, L'长'), longFile = std::wstring(60, L'文') + L".bin";
    const std::wstring deepest = longFolder + L"\\" + longFolder + L"\\" + longFolder;
    temp.Folder(longFolder);
    temp.Folder(longFolder + L"\\" + longFolder);
    temp.Folder(deepest);
    temp.File(deepest + L"\\" + longFile, 777);
    Analyse(temp.Path());
    form->vts.SetExpanded(Row(L"media"), true);
    struct Case {
        std::wstring entry, size, files;  // files: "" for a file
    } cases[] = {
        {L"media\\e.bin", L"9KB", L""},
        {L"docs", L"2KB", L"3"},
        {deepest + L"\\" + longFile, L"777Byte", L""},
        {longFolder, L"0Byte", L"0"},
    };
    ASSERT_GT(temp.Path().size() + cases[2].entry.size(), size_t{MAX_PATH});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.entry.size()));
        const std::wstring path = temp.Path() + L"\\" + c.entry;
        services.messages.clear();
        services.messageAnswers = {IDYES, IDYES};
        Focus(c.entry);
        Press(VK_DELETE, true);
        ASSERT_EQ(services.messages.size(), 2u);
        const std::wstring& first = services.messages[0].text;
        EXPECT_TRUE(Contains(first, path + L"\r" + L"大小：" + c.size)) << first;
        EXPECT_EQ(Contains(first, L"文件数：" + c.files), !c.files.empty()) << first;
        EXPECT_TRUE(Contains(services.messages[1].text, L"永久删除")) << services.messages[1].text;
        EXPECT_FALSE(testing_support::PathExists(L"\\\\?\\" + path));
        ExpectMatchesDisk();
        EXPECT_NE(form->vts.FocusedRow(), scan::kNoNode);
        EXPECT_TRUE(Expanded(L"media"));
    }
    WaitForPages();
    for (const std::wstring& name : LargestNames()) EXPECT_NE(name, L"e.bin");
}

// Under Wine the shell's file operation cannot recycle: the user is told so, nothing is
// deleted and the tree stays. Where it can, the entry goes as with any delete.
TEST_F(RefreshDelete, DelRecyclesOrSaysWhyNothingWasDeleted) {
    Focus(L"a.txt");
    services.messageAnswers = {IDYES};
    Press(VK_DELETE);
    ASSERT_GE(services.messages.size(), 1u);
    EXPECT_TRUE(Contains(services.messages[0].text, L"回收站")) << services.messages[0].text;
    if (testing_support::PathExists(temp.Path() + L"\\a.txt")) {
        ASSERT_EQ(services.messages.size(), 2u);
        EXPECT_TRUE(Contains(services.messages[1].text, app::texts::kNotRecycled));
        EXPECT_EQ(services.messages[1].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
        EXPECT_EQ(form->vts.FocusedRow(), Row(L"a.txt"));
    }
    ExpectMatchesDisk();
}

TEST_F(RefreshDelete, ACancelledConfirmationChangesNothing) {
    const scan::Size total = form->Model().SizeOf(form->Model().Root());
    struct Case {
        bool permanently;
        std::deque<int> answers;
        size_t asked;
    } cases[] = {{false, {IDNO}, 1}, {true, {IDNO}, 1}, {true, {IDYES, IDNO}, 2}};
    for (const Case& c : cases) {
        services.messages.clear();
        services.messageAnswers = c.answers;
        Focus(L"docs");
        Press(VK_DELETE, c.permanently);
        EXPECT_EQ(services.messages.size(), c.asked);
        EXPECT_TRUE(testing_support::PathExists(temp.Path() + L"\\docs\\old\\deep\\d.txt"));
        EXPECT_EQ(form->Model().SizeOf(form->Model().Root()), total);
        EXPECT_EQ(form->vts.FocusedRow(), Row(L"docs"));
    }
    // The analysed folder is never offered.
    services.messages.clear();
    Focus(L"");
    Press(VK_DELETE, true);
    EXPECT_TRUE(services.messages.empty());
    const HMENU menu = form->vtsGetPopupMenu(Row(L""), scan::GridColumn::Name, {});
    EXPECT_TRUE(::GetMenuState(menu, commands::kNRecycle, MF_BYCOMMAND) & MF_GRAYED);
    Focus(L"a.txt");
    form->vtsGetPopupMenu(Row(L"a.txt"), scan::GridColumn::Name, {});
    EXPECT_FALSE(::GetMenuState(menu, commands::kNRecycle, MF_BYCOMMAND) & MF_GRAYED);
}

// A file held open stops the folder's delete part way: the system's reason is shown and the
// folder is read again, so the figures match what is left on the disk.
TEST_F(RefreshDelete, AFileHeldOpenReportsTheReasonAndTheFolderIsReadAgain) {
    const platform::KernelHandle held(::CreateFileW((temp.Path() + L"\\docs\\b.txt").c_str(),
                                                    GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                    OPEN_EXISTING, 0, nullptr));
    ASSERT_NE(held.Get(), INVALID_HANDLE_VALUE);
    services.messageAnswers = {IDYES, IDYES};
    Focus(L"docs");
    Press(VK_DELETE, true);
    ASSERT_EQ(services.messages.size(), 3u);
    const std::wstring& failure = services.messages[2].text;
    EXPECT_TRUE(Contains(failure, app::texts::kDeleteFailed)) << failure;
    EXPECT_TRUE(Contains(failure, L"b.txt")) << failure;
    EXPECT_TRUE(testing_support::PathExists(temp.Path() + L"\\docs\\b.txt"));
    EXPECT_FALSE(testing_support::PathExists(temp.Path() + L"\\docs\\old"));
    ExpectMatchesDisk();
}

// Links made by the test script on the scratch drive (Wine cannot make them): a folder
// holding a relative and an absolute link to a folder outside the analysed tree.
TEST_F(RefreshDelete, AFolderHoldingLinksIsDeletedWithoutTouchingTheirTarget) {
    const std::wstring fixture = sizeof(void*) == 8 ? L"T:\\links-win64" : L"T:\\links-win32";
    const std::wstring kept = fixture + L"\\outside\\kept.txt";
    if (!testing_support::PathExists(fixture + L"\\tree\\holder"))
        GTEST_SKIP() << "scripts/test makes the links on the scratch drive";
    const std::string bytes = testing_support::ReadWholeFile(kept);
    ASSERT_FALSE(bytes.empty());
    Analyse(fixture + L"\\tree");
    EXPECT_TRUE(form->Model().HasFlag(Row(L"holder\\folder-link"), scan::kNodeLinkNotFollowed));
    services.messageAnswers = {IDYES, IDYES};
    Focus(L"holder");
    Press(VK_DELETE, true);
    EXPECT_EQ(testing_support::ReadWholeFile(kept), bytes);
    EXPECT_TRUE(testing_support::PathExists(fixture + L"\\outside\\kept.txt"));
    // Deleted, or the system's refusal shown: never a success that did not happen.
    if (testing_support::PathExists(fixture + L"\\tree\\holder")) {
        ASSERT_EQ(services.messages.size(), 3u);
        EXPECT_TRUE(Contains(services.messages[2].text, app::texts::kDeleteFailed));
    }
    ExpectMatchesDisk();
}

// Shows a message box for real, keeps a picture of it and answers it with No. When the box
// is activated a message is posted to a window of the test's own; the box's modal loop hands
// it over once the box is up, and the box is then painted, pictured and closed.
class PictureOfBox {
  public:
    static void Show(const testing_support::ShownMessage& message, const std::wstring& picture) {
        picture_ = picture;
        WNDCLASSW type{};
        type.lpfnWndProc = &Helper;
        type.hInstance = ::GetModuleHandleW(nullptr);
        type.lpszClassName = L"PictureOfBoxHelper";
        ::RegisterClassW(&type);
        helper_ = ::CreateWindowW(type.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  type.hInstance, nullptr);
        HHOOK hook = ::SetWindowsHookExW(WH_CBT, &WhenActivated, nullptr, ::GetCurrentThreadId());
        ::MessageBoxW(message.owner, message.text.c_str(), message.caption.c_str(), message.type);
        ::UnhookWindowsHookEx(hook);
        ::DestroyWindow(helper_);
    }

  private:
    static LRESULT CALLBACK WhenActivated(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_ACTIVATE && !box_) {
            box_ = reinterpret_cast<HWND>(wParam);
            ::PostMessageW(helper_, WM_APP, 0, 0);
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static LRESULT CALLBACK Helper(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message != WM_APP) return ::DefWindowProcW(window, message, wParam, lParam);
        ::RedrawWindow(box_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_FALSE(testing_support::SaveScreenshot(box_, picture_).empty());
        ::PostMessageW(box_, WM_COMMAND, IDNO, 0);
        return 0;
    }
    static inline std::wstring picture_;
    static inline HWND helper_ = nullptr, box_ = nullptr;
};

TEST_F(RefreshDelete, PicturesOfTheConfirmationAndOfTheGridAfterADelete) {
    form->vts.SetExpanded(Row(L"docs"), true);
    form->vts.SetExpanded(Row(L"docs\\old"), true);
    Focus(L"docs");
    services.messageAnswers = {IDNO};
    form->NRecycleClick();
    ASSERT_EQ(services.messages.size(), 1u);
    PictureOfBox::Show(services.messages[0], L"delete-confirmation");
    EXPECT_TRUE(testing_support::PathExists(temp.Path() + L"\\docs"));
    services.messageAnswers = {IDYES, IDYES};
    Focus(L"docs\\old\\c.txt");
    form->DeleteFocusedPermanently();
    Pump();
    ExpectMatchesDisk();
    EXPECT_FALSE(testing_support::SaveScreenshot(form->Handle(), L"grid-after-delete").empty());
}

}  // namespace
