// Scan files through the window: save and open (buttons, command line, drop), a damaged
// file that leaves the analysis on screen alone, commands on entries gone since, and the
// comparison with a scan file of the same folder.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "scan/model/Utf16.h"
#include "support/DropFiles.h"
#include "support/Files.h"
#include "support/FormFixture.h"
#include "support/Screenshot.h"
#include "support/TempFolder.h"

namespace {

using scan::GridColumn;
using testing_support::FormFixture;
using testing_support::ReadWholeFile;
using testing_support::SaveScreenshot;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

// Fixture for these tests. `temp` holds the analysed folder. `files` holds the scan files, so
// saving one never adds an entry to a later analysis of `folder`. The `services` answers stand in
// for the user at each file dialog.
class KeepScans : public FormFixture {
  protected:
    // 数据\: 报告.docx 3000, 照片\a.jpg 5000, 旧\x.bin 700
    void MakeFolder() {
        // Each folder is made before the files that go into it, parents before children.
        for (const wchar_t* name : {L"数据", L"数据\\照片", L"数据\\旧"}) temp.Folder(name);
        temp.File(L"数据\\报告.docx", 3000);
        temp.File(L"数据\\照片\\a.jpg", 5000);
        temp.File(L"数据\\旧\\x.bin", 700);
        // The tree analysed from here has six entries: the root, 报告.docx, 照片, a.jpg, 旧 and x.bin.
        // That is the count the reopened file must give back.
        folder = temp.Path() + L"\\数据";
    }
    void Analyse() {
        // Reads `folder` at each call, so a test can point it elsewhere and analyse again.
        form->FPath = folder;
        form->BTNRun.PerformClick();
    }
    std::wstring SaveThroughButton() {
        // Queued before the click, so the save dialog returns this path at once instead of waiting
        // for a user.
        const std::wstring file = files.Path() + L"\\每晚.spandle";
        services.saveAnswers = {file};
        form->BTNSaveScan.PerformClick();
        return file;
    }
    // The text the grid shows for the root, which lets a reopened file be compared with the
    // analysis as displayed.
    std::wstring RootText(GridColumn column) const {
        return form->vtsGetText(form->Model().Root(), column);
    }
    // Looks only at the root's direct children and returns the first match, or kNoNode when none
    // has the name.
    scan::NodeIndex ChildNamed(std::u16string_view name) const {
        const auto& model = form->Model();
        for (uint32_t i = 0; i < model.ChildCount(model.Root()); ++i)
            if (model.Name(model.Child(model.Root(), i)) == name)
                return model.Child(model.Root(), i);
        return scan::kNoNode;
    }

    void WaitForPicture() {
        // Gives the treemap at most 3000 rounds. Each round waits up to 10 ms for input before
        // pumping, about 30 seconds in all.
        for (int i = 0; i < 3000 && form->TreemapPending(); ++i) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            Pump();
        }
    }

    TempFolder temp, files;
    std::wstring folder;
};

TEST_F(KeepScans, ASavedAnalysisOpensAfterARestartAsAFreshOneDoes) {
    MakeFolder();
    Analyse();
    const std::wstring file = SaveThroughButton();
    ASSERT_EQ(services.saveRequests.size(), 1u);
    EXPECT_EQ(services.saveRequests[0].defaultExtension, L"spandle");
    // The streamed text is evaluated only when the assertion fails, that is when a message exists,
    // so index 0 is there.
    ASSERT_TRUE(services.messages.empty()) << services.messages[0].text;
    EXPECT_FALSE(ReadWholeFile(file).empty());
    // Taken before CreateForm replaces the window, to compare with what the reopened file shows.
    const std::wstring sizeText = RootText(GridColumn::SizeText);

    app::FormOptions options;
    // Quoted so a path with spaces stays one argument.
    options.commandLine = L"\"" + file + L"\"";
    CreateForm(std::move(options));  // opened at the first activation, nothing scanned
    // The file is opened at the first activation, so the messages must be pumped before the model
    // is read.
    Pump();
    const auto& model = form->Model();
    ASSERT_NE(model.Root(), scan::kNoNode);
    EXPECT_EQ(model.Count(), 6u);
    EXPECT_EQ(RootText(GridColumn::SizeText), sizeText);
    EXPECT_EQ(form->FPath, folder);
    // rfind with position 0 only matches at the start, so this checks a prefix.
    EXPECT_EQ(form->LabCur.Text().rfind(folder + L"（", 0), 0u) << form->LabCur.Text();
    EXPECT_NE(form->LabCur.Text().find(L"的分析结果）"), std::wstring::npos);
    EXPECT_EQ(form->AppStatusBar.NotePanel().Text().rfind(L"保存的结果，分析于 ", 0), 0u);
    EXPECT_EQ(form->Label13.Text(), L"完成");
    EXPECT_TRUE(services.messages.empty());
    EXPECT_FALSE(SaveScreenshot(form->Handle(), L"keep-opened-scan").empty());

    // Dropped on the window, the file opens the same way.
    CreateForm({});
    ::SendMessageW(form->Handle(), WM_DROPFILES,
                   reinterpret_cast<WPARAM>(testing_support::MakeDrop({file})), 0);
    // SendMessageW returns only after the window handled the drop, so the model is read without
    // pumping.
    EXPECT_EQ(form->Model().Count(), 6u);
    EXPECT_EQ(form->FPath, folder);
}

// A Linux server scanned with ncdu: its export opens through 打开结果, the command line and
// a drop like a scan file; the 导出 submenu writes the analysis back in that format; a
// malformed export says why and leaves the analysis on screen.
TEST_F(KeepScans, NcdusJsonOpensEverywhereAScanFileOpensAndIsExported) {
    const std::wstring server = files.Path() + L"\\server.json";
    // a.log and b.log share ino 9 with hlnkc set. The root's 51000 is a.log's 1000 counted once
    // plus db's 50000. The listed sizes of /srv and 日志 are not added. The six entries are /srv,
    // 日志, a.log, b.log, root and db.
    WriteWholeFile(server, R"([1,2,{"progname":"ncdu","progver":"1.18","timestamp":1797176345},
[{"name":"/srv","asize":4096,"dsize":4096,"dev":64},
[{"name":"日志","asize":4096,"dsize":4096},{"name":"a.log","asize":1000,"dsize":4096,"ino":9,
"hlnkc":true,"nlink":2},{"name":"b.log","asize":1000,"dsize":4096,"ino":9,"hlnkc":true,
"nlink":2}],[{"name":"root","read_error":true}],{"name":"db","asize":50000,"dsize":53248}]])");
    services.openAnswers = {server};
    form->BTNOpenScan.PerformClick();
    ASSERT_EQ(services.openRequests.size(), 1u);
    EXPECT_NE(services.openRequests[0].filter.find(L"*.json"), std::wstring::npos);
    ASSERT_TRUE(services.messages.empty()) << services.messages[0].text;
    EXPECT_EQ(form->FPath, L"/srv");
    EXPECT_EQ(form->Model().SizeOf(form->Model().Root()), 51000);  // the linked file once
    EXPECT_EQ(form->Model().ReadStateOf(ChildNamed(u"root")), scan::ReadState::Unreadable);
    EXPECT_FALSE(SaveScreenshot(form->Handle(), L"keep-opened-ncdu").empty());

    const std::wstring exported = files.Path() + L"\\again.json";
    services.saveAnswers = {exported};
    form->NcduJson1Click();
    ASSERT_EQ(services.saveRequests.size(), 1u);
    EXPECT_EQ(services.saveRequests[0].defaultExtension, L"json");
    // The export starts with the ncdu header, naming this program as progname.
    EXPECT_TRUE(ReadWholeFile(exported).starts_with("[1,2,{\"progname\":\"KestrumSpandle\""));

    // The exported file goes through both remaining ways in: the command line on one pass and a
    // drop on the other.
    for (const bool byDrop : {false, true}) {
        app::FormOptions options;
        if (!byDrop) options.commandLine = L"\"" + exported + L"\"";
        CreateForm(std::move(options));
        if (byDrop)
            ::SendMessageW(form->Handle(), WM_DROPFILES,
                           reinterpret_cast<WPARAM>(testing_support::MakeDrop({exported})), 0);
        Pump();
        EXPECT_EQ(form->Model().Count(), 6u) << byDrop;
        EXPECT_EQ(form->Model().SizeOf(form->Model().Root()), 51000) << byDrop;
    }

    const std::wstring bad = files.Path() + L"\\bad.json";
    // This asize exceeds what 64 bits hold, which the message reports as 数值过大.
    WriteWholeFile(bad, R"([1,2,{},[{"name":"/"},{"name":"x","asize":1180591620717411303424}]])");
    ::SendMessageW(form->Handle(), WM_DROPFILES,
                   reinterpret_cast<WPARAM>(testing_support::MakeDrop({bad})), 0);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(services.messages[0].text.find(L"数值过大"), std::wstring::npos);
    // The six entries from the last good open are still shown.
    EXPECT_EQ(form->Model().Count(), 6u);
}

TEST_F(KeepScans, ADamagedFileNeverReplacesTheAnalysisOnScreen) {
    MakeFolder();
    Analyse();
    const std::wstring file = SaveThroughButton();
    const std::string good = ReadWholeFile(file);
    const std::wstring cut = files.Path() + L"\\cut.spandle";
    const std::wstring flipped = files.Path() + L"\\flipped.spandle";
    // Keeps only the first half of the saved bytes.
    std::ofstream(std::filesystem::path(cut), std::ios::binary) << good.substr(0, good.size() / 2);
    std::string bad = good;
    // Flips one bit of byte 40, so the length is right but the content no longer matches.
    bad[40] ^= 0x20;
    std::ofstream(std::filesystem::path(flipped), std::ios::binary) << bad;

    // A file added after saving makes the analysis on screen differ from the saved one. If a bad
    // file replaced it, 新.bin would vanish, and the loop checks that it does not.
    temp.File(L"数据\\新.bin", 100);
    Analyse();  // the analysis on screen now differs from the saved one
    const uint32_t count = form->Model().Count();
    const std::wstring path = form->LabCur.Text();
    const struct {
        std::wstring file, reason;
    } cases[] = {{cut, L"文件不完整"},
                 {flipped, L"校验和不符"},
                 {files.Path() + L"\\none.spandle", L"读取文件时出错"}};
    for (const auto& c : cases) {
        // Cleared on each pass, so the single message checked belongs to this case.
        services.messages.clear();
        services.openAnswers = {c.file};
        form->BTNOpenScan.PerformClick();
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_NE(services.messages[0].text.find(c.reason), std::wstring::npos)
            << services.messages[0].text;
        EXPECT_NE(services.messages[0].text.find(L"当前的分析结果保持不变"), std::wstring::npos);
        EXPECT_EQ(form->Model().Count(), count);
        EXPECT_EQ(form->LabCur.Text(), path);
        EXPECT_NE(ChildNamed(u"新.bin"), scan::kNoNode);
    }
}

TEST_F(KeepScans, CommandsOnAnEntryGoneSinceSaySo) {
    MakeFolder();
    Analyse();
    const std::wstring file = SaveThroughButton();
    // The tree on screen now comes from the scan file. Deleting on disk afterwards leaves a row
    // for an entry that no longer exists.
    ASSERT_TRUE(form->OpenScanFile(file));
    ASSERT_TRUE(::DeleteFileW((folder + L"\\报告.docx").c_str()));
    const scan::NodeIndex gone = ChildNamed(u"报告.docx");
    ASSERT_NE(gone, scan::kNoNode);
    form->FocusRow(gone);
    form->NOpenClick();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, L"该项目已不存在：\r" + folder + L"\\报告.docx");
    // The shell is not called for a missing entry.
    EXPECT_TRUE(services.shellCalls.empty());
    form->FocusRow(ChildNamed(u"照片"));  // still there: the shell is asked as usual
    form->NRMClick();
    // The entry that still exists reaches the shell and adds no message, so the count stays at the
    // earlier one.
    EXPECT_EQ(services.shellCalls.size(), 1u);
    EXPECT_EQ(services.messages.size(), 1u);
}

TEST_F(KeepScans, ComparingShowsWhatGrewAndSortsItOnTop) {
    MakeFolder();
    Analyse();
    const std::wstring file = SaveThroughButton();
    // 照片 grows by 2000000 bytes. With 新.bin's 100 and x.bin's 700 gone, the total is 2000000 + 100
    // − 700 = 1999400.
    temp.File(L"数据\\照片\\b.jpg", 2000000);          // the photos grew
    temp.File(L"数据\\新.bin", 100);                   // new
    ::DeleteFileW((folder + L"\\旧\\x.bin").c_str());  // the old folder shrank to nothing
    ::RemoveDirectoryW((folder + L"\\旧").c_str());    // and is gone: counted in its parent
    Analyse();
    services.openAnswers = {file};
    form->BTNCompare.PerformClick();
    ASSERT_TRUE(services.messages.empty()) << services.messages[0].text;

    ASSERT_NE(form->Comparison(), nullptr);
    const auto& diff = *form->Comparison();
    EXPECT_EQ(diff.TotalChange(), 2000000 + 100 - 700);
    // 2000000 / 1048576 ≈ 1.907, shown as +1.9MB.
    EXPECT_EQ(form->vtsGetText(ChildNamed(u"照片"), GridColumn::Change), L"+1.9MB");
    EXPECT_EQ(form->vtsGetText(ChildNamed(u"新.bin"), GridColumn::Change), L"新增");
    // An entry with no size change shows 0Byte, not an empty cell.
    EXPECT_EQ(form->vtsGetText(ChildNamed(u"报告.docx"), GridColumn::Change), L"0Byte");
    EXPECT_EQ(form->vts.ColumnOptions(static_cast<int>(GridColumn::Change)), widgets::kColumnShown);
    EXPECT_EQ(form->vts.Sort(), (scan::SortOrder{GridColumn::Change, false}));
    // The largest growth sorts first among the root's shown children.
    EXPECT_EQ(form->Model().DisplayChild(form->Model().Root(), 0), ChildNamed(u"照片"));
    const std::wstring note = form->AppStatusBar.NotePanel().Text();
    EXPECT_EQ(note.rfind(L"与 ", 0), 0u) << note;
    EXPECT_NE(note.find(L" 的结果相比：+1.9MB"), std::wstring::npos) << note;
    EXPECT_FALSE(SaveScreenshot(form->Handle(), L"keep-comparison").empty());
    // The treemap shows the grown photos in the colour of growth.
    form->RzPageControl1.SetActivePage(app::TFormSpandle::TabTreemap);
    WaitForPicture();
    EXPECT_FALSE(SaveScreenshot(form->Handle(), L"keep-comparison-treemap").empty());
    RECT map{};
    ::GetClientRect(form->Treemap.Handle(), &map);
    // b.jpg's 2000000 bytes are nearly all of about 2008100, so the centre point lands on it.
    POINT middle{map.right / 2, map.bottom / 2};  // b.jpg fills nearly all of it
    ASSERT_EQ(form->Model().Name(form->TreemapEntryAt(middle.x, middle.y)), u"b.jpg");
    ::MapWindowPoints(form->Treemap.Handle(), form->Handle(), &middle, 1);
    const COLORREF grown = testing_support::ScreenPixel(form->Handle(), middle.x, middle.y);
    // Red must lead both green and blue by more than 40 for the colour to count as growth.
    EXPECT_GT(GetRValue(grown), GetGValue(grown) + 40);
    EXPECT_GT(GetRValue(grown), GetBValue(grown) + 40);

    // A new analysis ends the comparison.
    Analyse();
    EXPECT_EQ(form->Comparison(), nullptr);
    EXPECT_EQ(form->vts.ColumnOptions(static_cast<int>(GridColumn::Change)),
              widgets::kColumnHidden);
}

TEST_F(KeepScans, OnlyAnAnalysisOfTheSameFolderIsABaseline) {
    MakeFolder();
    Analyse();
    const std::wstring file = SaveThroughButton();
    // The new root is a subfolder of the saved one, so the two roots differ.
    folder = temp.Path() + L"\\数据\\照片";
    Analyse();
    services.openAnswers = {file};
    form->BTNCompare.PerformClick();
    ASSERT_EQ(services.messages.size(), 1u);
    // Checks only that the message starts with this sentence.
    EXPECT_EQ(services.messages[0].text.rfind(L"只能与同一文件夹的分析结果比较。", 0), 0u);
    EXPECT_EQ(form->Comparison(), nullptr);
}

TEST_F(KeepScans, TheButtonsSitTidilyInEveryLook) {
    const RECT directory = PlaceOf(form->RzBtnDirectory.Handle());
    const RECT save = PlaceOf(form->BTNSaveScan.Handle());
    const RECT open = PlaceOf(form->BTNOpenScan.Handle());
    const RECT run = PlaceOf(form->BTNRun.Handle());
    const RECT cancel = PlaceOf(form->BTNCancel.Handle());
    const RECT compare = PlaceOf(form->BTNCompare.Handle());
    // One row, left to right, none overlapping: the analysis first, the scan files' together.
    for (const RECT* r : {&save, &open, &run, &compare}) EXPECT_EQ(r->top, directory.top);
    // The left-to-right chain is: directory, run, cancel, save, open, compare.
    EXPECT_LE(directory.right, run.left);
    EXPECT_LE(run.right, cancel.left);
    EXPECT_LE(cancel.right, save.left);
    EXPECT_LE(save.right, open.left);
    EXPECT_LE(open.right, compare.left);
    RECT panel{};
    ::GetClientRect(form->Panel1.Handle(), &panel);
    // Compare must end inside Panel1's client area, so no button is clipped.
    EXPECT_LE(compare.right, panel.right);
    widgets::RadioButton* looks[] = {&form->RadioButton1, &form->RadioButton2, &form->RadioButton3,
                                     &form->RadioButton4, &form->RadioButton5, &form->RadioButton6};
    for (int i = 0; i < 6; ++i) {
        // The same click handler serves every look; the radio button passed decides which look is
        // applied before the screenshot.
        form->RadioButton1Click(*looks[i]);
        Pump();
        EXPECT_FALSE(
            SaveScreenshot(form->Handle(), L"keep-buttons-look" + std::to_wstring(i + 1)).empty());
    }
}

}  // namespace
