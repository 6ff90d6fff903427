// 查找 after a real analysis of a scratch folder: the bar's boxes as the user fills them, the
// matches on the 查找结果 page with their count and total, the treemap lighting them, a bad
// expression, cancel, the list's own commands and exports, a delete that the list follows, and a
// new analysis that clears it.
#include <windows.h>

#include <commctrl.h>

#include <cstdio>

#include "app/MessageLoop.h"
#include "commands/ContextMenu.h"
#include "scan/model/NumberText.h"
#include "scan/model/Utf16.h"
#include "shared/CsvReader.h"
#include "support/Files.h"
#include "support/FormFixture.h"
#include "support/Screenshot.h"
#include "support/TempFolder.h"
#include "testkit/SyntheticReader.h"
#include "widgets/FocusNavigation.h"

namespace {

using scan::NodeIndex;
using testing_support::FormFixture;
using testing_support::TempFolder;
using V = std::vector<std::wstring>;

// Each value is also the item index that Find selects in the unit box with CB_SETCURSEL, so the
// order has to follow the box's items.
enum Unit { kBytes, kKB, kMB, kGB };

// <temp>
//   a.iso 5000   b.ZIP 3000   IMG_0001.jpg 200   IMG_12.jpg 300   photo.jpg 400
//   docs\  c.zip 7000, d.txt 100, old\ e.iso 1000
//   big\   f.bin 20000
class FindPage : public FormFixture {
  protected:
    // The sizes are chosen so that each search's total is distinct. For example, *.iso;*.zip gives
    // 7000 + 5000 + 3000 + 1000 = 16000, and the docs folder holds 7000 + 100 + 1000 = 8100.
    void SetUp() override {
        FormFixture::SetUp();
        temp.File(L"a.iso", 5000);
        temp.File(L"b.ZIP", 3000);
        temp.File(L"IMG_0001.jpg", 200);
        temp.File(L"IMG_12.jpg", 300);
        temp.File(L"photo.jpg", 400);
        temp.Folder(L"docs");
        temp.File(L"docs\\c.zip", 7000);
        temp.File(L"docs\\d.txt", 100);
        temp.Folder(L"docs\\old");
        temp.File(L"docs\\old\\e.iso", 1000);
        temp.Folder(L"big");
        temp.File(L"big\\f.bin", 20000);
        // The analysis runs only after every file and folder exists, so the model the searches
        // walk holds them all.
        Analyse();
    }
    void Analyse() {
        form->RzPageControl1.SetActivePage(app::TFormSpandle::TabTreemap);
        form->FPath = temp.Path();
        form->BTNRun.PerformClick();
        // FPath is set directly and Run is clicked, so no dialog is involved. WaitForPageWork lets
        // the tree and treemap settle before a test reads them.
        WaitForPageWork();
    }
    // The boxes filled as the user would, then 查找; waits for the matches.
    void Find(const std::wstring& pattern, const std::wstring& minimum = L"", int unit = kMB,
              bool folders = false) {
        // The text boxes are filled with SetWindowTextW and the unit box is set by index, so the
        // values the search reads are exactly those passed in.
        widgets::FindBar& bar = form->FindBarPanel;
        ::SetWindowTextW(bar.PatternBox(), pattern.c_str());
        ::SetWindowTextW(bar.MinimumBox(), minimum.c_str());
        ::SendMessageW(bar.UnitBox(), CB_SETCURSEL, static_cast<WPARAM>(unit), 0);
        bar.FoldersBox().SetChecked(folders);
        bar.FindButton().PerformClick();
        WaitForFind();
    }
    // The loop waits at most about 30 seconds: 3000 rounds of up to 10 ms each. It pumps messages
    // each round so that results handed back to the user-interface thread are handled. The assert
    // fails the test if the search is still running after that.
    void WaitForFind() {
        for (int i = 0; i < 3000 && form->FindRunning(); ++i) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            Pump();
        }
        ASSERT_FALSE(form->FindRunning());
        WaitForPageWork();
    }
    // A key as the message loop hands it on, with Ctrl or Shift held.
    void Press(HWND window, WPARAM key, BYTE held = 0) {
        // The modifier's high bit (0x80) marks the key as down for any GetKeyState the handler
        // makes. The state is cleared afterwards so later presses are not seen as Ctrl or Shift.
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        if (held) keys[held] = 0x80;
        ::SetKeyboardState(keys);
        const MSG message{window, WM_KEYDOWN, key, 0, 0, {}};
        // The key goes through the app's own dispatch rather than straight to the window, so
        // shortcuts such as Ctrl+F and Enter in the bar take the same path as at run time.
        app::DispatchOne(*form, message);
        if (held) keys[held] = 0;
        ::SetKeyboardState(keys);
        Pump();
    }
    V FoundNames() const { return ListColumn(form->FoundGrid, 0); }
    // The expected status line is built with the form's own separators, so the comparison does not
    // rest on the machine's locale. Count 4 and 16000 bytes give "找到 4 项，共 " plus the formatted
    // size and the grouped byte count.
    std::wstring TotalsText(uint64_t count, uint64_t bytes) const {
        const auto& s = form->FSeparators;
        return L"找到 " + scan::FormatGrouped(count, s.thousands) + L" 项，共 " +
               scan::FormatSize(static_cast<scan::Size>(bytes), s) + L"（" +
               scan::FormatGrouped(bytes, s.thousands) + L" 字节）";
    }
    std::wstring StatusText() const { return form->AppStatusBar.Panel().Text(); }
    // Only visible rows are searched, and the match is on column 0 (the name). The first row with
    // that name is both focused and selected, so menu commands act on it.
    void FocusFound(const std::wstring& name) {
        for (uint32_t i = 0; i < form->FoundGrid.VisibleCount(); ++i) {
            const widgets::RowId row = form->FoundGrid.VisibleRowAt(i);
            if (form->FoundGrid.CellText(row, 0) != name) continue;
            form->FoundGrid.SetFocusedRow(row);
            form->FoundGrid.Select(row);
            return;
        }
        // The test fails here if the name was not found among the visible rows.
        FAIL() << "not listed";
    }

    TempFolder temp;
};

TEST_F(FindPage, TheMatchesAreListedLargestFirstWithTheirCountAndTotal) {
    // Ctrl+F is sent to the tree grid, and the test expects it to open the bar and move focus to
    // the pattern box.
    Press(form->vts.Handle(), 'F', VK_CONTROL);
    ASSERT_TRUE(form->FindBarPanel.Visible());
    EXPECT_EQ(::GetFocus(), form->FindBarPanel.PatternBox());
    ::SetWindowTextW(form->FindBarPanel.PatternBox(), L"*.iso;*.zip");
    Press(form->FindBarPanel.PatternBox(), VK_RETURN);
    WaitForFind();
    EXPECT_EQ(form->RzPageControl1.ActivePage(), app::TFormSpandle::TabFound);
    // The expected order is largest first: 7000, 5000, 3000, 1000. b.ZIP is listed under *.zip, so
    // the pattern match ignores case.
    EXPECT_EQ(FoundNames(), (V{L"c.zip", L"a.iso", L"b.ZIP", L"e.iso"}));
    EXPECT_EQ(ListColumn(form->FoundGrid, 1),
              (V{temp.Path() + L"\\docs", temp.Path(), temp.Path(), temp.Path() + L"\\docs\\old"}));
    EXPECT_EQ(ListColumn(form->FoundGrid, 2), (V{L"7,000", L"5,000", L"3,000", L"1,000"}));
    EXPECT_FALSE(ListColumn(form->FoundGrid, 6)[0].empty()) << "its 修改时间";
    EXPECT_EQ(StatusText(), TotalsText(4, 16000));
    testing_support::SaveScreenshot(form->Handle(), L"find-results");

    // Sorted by a header like the other lists.
    form->FoundGrid.SetSort({static_cast<scan::GridColumn>(0), true});
    EXPECT_EQ(FoundNames(), (V{L"a.iso", L"b.ZIP", L"c.zip", L"e.iso"}));

    // Enter leads to the grid's row; Esc in the bar closes it and the results stay.
    form->FoundGrid.SetFocusedRow(form->FoundGrid.VisibleRowAt(2));
    ::SendMessageW(form->FoundGrid.Handle(), WM_KEYDOWN, VK_RETURN, 0);
    // Enter in the found grid moves the tree grid's focus to the node of that match.
    EXPECT_EQ(form->vts.FocusedRow(), NodeNamed(L"c.zip"));
    Press(form->FindBarPanel.PatternBox(), VK_ESCAPE);
    EXPECT_FALSE(form->FindBarPanel.Visible());
    EXPECT_EQ(FoundNames().size(), 4u);
}

TEST_F(FindPage, TheBarsBoxesAreTabStopsInReadingOrder) {
    // BTNFindClick opens the bar and leaves focus in the pattern box, which is where the walk
    // starts.
    form->BTNFindClick();
    widgets::FindBar& bar = form->FindBarPanel;
    const std::vector<HWND> order{bar.PatternBox(),          bar.FoldersBox().Handle(),
                                  bar.FindButton().Handle(), bar.CancelButton().Handle(),
                                  bar.MinimumBox(),          bar.UnitBox(),
                                  bar.FromCheck().Handle(),  bar.FromBox(),
                                  bar.ToCheck().Handle(),    bar.ToBox()};
    EXPECT_FALSE(::IsWindowEnabled(bar.FromBox())) << "no limit until its box is checked";
    // Both date checks are set so that their date boxes are enabled and join the tab order.
    bar.FromCheck().SetChecked(true);
    bar.ToCheck().SetChecked(true);
    std::vector<HWND> walked{::GetFocus()};
    // The walk steps forward from the focused control until it has one handle per expected stop.
    while (walked.size() < order.size())
        walked.push_back(widgets::NextTabStop(form->Handle(), walked.back(), false));
    EXPECT_EQ(walked, order);
    testing_support::SaveScreenshot(form->Handle(), L"find-bar");
}

TEST_F(FindPage, SizesDatesExpressionsAndFoldersNarrowTheMatches) {
    SYSTEMTIME tomorrow{};
    ::GetLocalTime(&tomorrow);
    FILETIME ticks{};
    ::SystemTimeToFileTime(&tomorrow, &ticks);
    // A FILETIME counts 100 ns ticks, so one day is 86400 × 10,000,000 ticks added to the current
    // local time.
    const uint64_t next =
        ((static_cast<uint64_t>(ticks.dwHighDateTime) << 32) | ticks.dwLowDateTime) +
        86400ull * 10000000ull;
    ticks = {static_cast<DWORD>(next), static_cast<DWORD>(next >> 32)};
    ::FileTimeToSystemTime(&ticks, &tomorrow);
    // In the second case a minimum of 300 bytes keeps the 300-byte file, so the limit is inclusive
    // (400 + 300 = 700). In the third case 7 KB drops c.zip at 7000 bytes, so a KB here is 1024
    // bytes (7168 > 7000). The third total, 28100, is big's 20000 plus docs' 8100; f.bin is not
    // counted again. In the fifth case a from-date of tomorrow excludes every file.
    const struct {
        std::wstring pattern, minimum;
        int unit;
        bool folders, fromTomorrow;
        V names;
        uint64_t bytes;
    } cases[] = {
        {L"re:^IMG_\\d+\\.jpg$", L"", kMB, false, false, {L"IMG_12.jpg", L"IMG_0001.jpg"}, 500},
        {L"*.jpg", L"300", kBytes, false, false, {L"photo.jpg", L"IMG_12.jpg"}, 700},
        // A folder and what it holds count once in the total.
        {L"", L"7", kKB, true, false, {L"big", L"f.bin", L"docs"}, 28100},
        {L"*\\docs\\*", L"", kMB, true, false, {L"c.zip", L"old", L"e.iso", L"d.txt"}, 8100},
        {L"*.zip", L"", kMB, false, true, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.pattern.size()) + " " +
                     testing_support::Utf8(c.pattern));
        // The date is written to the box in every case, but it only limits the search when its
        // check is set.
        form->FindBarPanel.FromCheck().SetChecked(c.fromTomorrow);
        ::SendMessageW(form->FindBarPanel.FromBox(), DTM_SETSYSTEMTIME, GDT_VALID,
                       reinterpret_cast<LPARAM>(&tomorrow));
        Find(c.pattern, c.minimum, c.unit, c.folders);
        EXPECT_EQ(FoundNames(), c.names);
        EXPECT_EQ(StatusText(), TotalsText(c.names.size(), c.bytes));
    }
}

TEST_F(FindPage, ABadExpressionOrLimitSaysWhyAndChangesNothing) {
    Find(L"*.iso");
    ASSERT_EQ(FoundNames(), (V{L"a.iso", L"e.iso"}));
    const struct {
        std::wstring pattern, minimum;
        const wchar_t* message;
    } cases[] = {
        {L"re:([", L"", L"正则表达式无效"},
        {L"*.zip", L"1,5", L"最小大小请填写不超过 15 位的整数。"},
    };
    for (const auto& c : cases) {
        services.messages.clear();
        Find(c.pattern, c.minimum);
        ASSERT_EQ(services.messages.size(), 1u);
        // rfind with position 0 tests that the message begins with the expected text, so any
        // detail after that prefix is allowed.
        EXPECT_EQ(services.messages[0].text.rfind(c.message, 0), 0u) << services.messages[0].text;
        EXPECT_EQ(services.messages[0].type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
        // Each rejected input must leave the previous *.iso results in the list.
        EXPECT_EQ(FoundNames(), (V{L"a.iso", L"e.iso"}));
    }
}

TEST_F(FindPage, CancelStopsTheSearchAndKeepsTheResultsShown) {
    Find(L"*.iso");
    form->BTNFindClick();
    ::SetWindowTextW(form->FindBarPanel.PatternBox(), L"*.zip");
    // StartFind is called directly and FindRunning is checked before any message is pumped, so the
    // search is still underway when Esc arrives.
    form->StartFind();
    ASSERT_TRUE(form->FindRunning());
    EXPECT_FALSE(form->FindBarPanel.FindButton().Enabled()) << "one search at a time";
    Press(form->FindBarPanel.PatternBox(), VK_ESCAPE);
    EXPECT_FALSE(form->FindRunning());
    EXPECT_TRUE(form->FindBarPanel.Visible()) << "the first Esc stops the search only";
    EXPECT_EQ(StatusText(), L"查找已取消");
    // WaitForFind lets the cancelled work wind down. The list must still hold the earlier *.iso
    // results.
    WaitForFind();
    EXPECT_EQ(FoundNames(), (V{L"a.iso", L"e.iso"}));
    EXPECT_TRUE(form->FindBarPanel.FindButton().Enabled());
}

TEST_F(FindPage, TheTreemapLightsTheMatchesAndDimsTheRest) {
    const NodeIndex iso = NodeNamed(L"a.iso"), bin = NodeNamed(L"f.bin");
    // The colours are taken before any find, so they are the treemap's ordinary colours.
    const uint32_t isoBefore = TreemapColourOf(iso), binBefore = TreemapColourOf(bin);
    Find(L"*.iso");
    form->RzPageControl1.SetActivePage(app::TFormSpandle::TabTreemap);
    WaitForPageWork();
    EXPECT_EQ(TreemapColourOf(iso), isoBefore);
    // After the *.iso find, the match keeps its colour and a file that does not match changes.
    EXPECT_NE(TreemapColourOf(bin), binBefore);
    // A folder found lights what it holds.
    Find(L"big", L"", kMB, true);
    form->RzPageControl1.SetActivePage(app::TFormSpandle::TabTreemap);
    WaitForPageWork();
    EXPECT_EQ(TreemapColourOf(bin), binBefore);
    EXPECT_NE(TreemapColourOf(iso), isoBefore);
}

// The list's commands act on its entry without leading the grid there; a delete from the list
// and one from the grid both leave the list true.
TEST_F(FindPage, TheListsCommandsActOnItsEntryAndADeleteIsFollowed) {
    Find(L"*.iso;*.zip");
    // The tree grid's focused row is saved so the test can show that the list's commands do not
    // move it.
    const NodeIndex gridRow = form->vts.FocusedRow();
    FocusFound(L"c.zip");
    const HMENU menu = form->FilePopupMenu(app::FileList::Found, form->FoundGrid.FocusedRow());
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(::GetMenuState(menu, commands::kNRecycle, MF_BYCOMMAND) & MF_GRAYED);
    // GetMenuState returns -1 for a command that is not in the menu at all.
    EXPECT_EQ(::GetMenuState(menu, commands::kNExp, MF_BYCOMMAND), static_cast<UINT>(-1))
        << "the grid's own commands stay the grid's";
    form->FileMenuCommand(app::FileList::Found, commands::kNRM);
    ASSERT_EQ(services.shellCalls.size(), 1u);
    // Explorer opens the file's folder.
    const std::wstring& explorer = services.shellCalls[0].file;
    EXPECT_NE(explorer.find(L"\"" + temp.Path() + L"\\docs\""), std::wstring::npos)
        << testing_support::Utf8(explorer);
    EXPECT_EQ(form->vts.FocusedRow(), gridRow);

    // Both confirmation answers are queued before the delete starts.
    services.messageAnswers = {IDYES, IDYES};
    // Shift+Delete acts on c.zip, the row FocusFound chose. The remaining total is 5000 + 3000 +
    // 1000 = 9000.
    Press(form->FoundGrid.Handle(), VK_DELETE, VK_SHIFT);
    WaitForFind();
    EXPECT_FALSE(testing_support::PathExists(temp.Path() + L"\\docs\\c.zip"));
    EXPECT_EQ(FoundNames(), (V{L"a.iso", L"b.ZIP", L"e.iso"}));
    EXPECT_EQ(StatusText(), TotalsText(3, 9000));
    EXPECT_EQ(form->FoundGrid.FocusedRow(), form->FoundGrid.VisibleRowAt(0))
        << "the row after the deleted one's place";

    // The docs folder deleted in the grid takes e.iso out of the list.
    services.messageAnswers = {IDYES, IDYES};
    // Deleting docs from the tree grid also removes e.iso, which lies below it in docs\old, from
    // the found list.
    form->FocusRow(NodeNamed(L"docs"));
    form->DeleteFocusedPermanently();
    WaitForFind();
    EXPECT_EQ(FoundNames(), (V{L"a.iso", L"b.ZIP"}));
    // Every name left in the list must still be a node in the model.
    for (const std::wstring& name : FoundNames()) EXPECT_NE(NodeNamed(name), scan::kNoNode);
}

TEST_F(FindPage, TheListExportsItselfInEachFormat) {
    Find(L"*.iso;*.zip");
    const struct {
        UINT command;
        const wchar_t* file;
    } cases[] = {{commands::kCsv1, L"found.csv"},
                 {commands::kText1, L"found.txt"},
                 {commands::kHtml1, L"found.html"},
                 {commands::kRtf1, L"found.rtf"}};
    for (const auto& c : cases) {
        const std::wstring path = temp.Path() + L"\\" + c.file;
        // The queued answer stands in for the user's choice in the save dialog, so each export
        // goes to a known path.
        services.saveAnswers = {path};
        form->FileMenuCommand(app::FileList::Found, c.command);
        const std::string written = testing_support::ReadWholeFile(path);
        for (const char* name : {"c.zip", "a.iso", "b.ZIP", "e.iso"})
            EXPECT_NE(written.find(name), std::string::npos) << name << " in " << c.file;
    }
    const auto records =
        testing_support::ReadCsv(testing_support::ReadWholeFile(temp.Path() + L"\\found.csv"));
    // The CSV holds one header record and one record per match: 1 + 4 = 5.
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0][0], "名称");
    EXPECT_EQ(records[0].back(), "修改时间");
    // CSV records follow the list's largest-first order, so c.zip comes first and e.iso last.
    // Column 1 holds the folder as UTF-8.
    EXPECT_EQ(records[1][0], "c.zip");
    EXPECT_EQ(records[1][1], testing_support::Utf8(temp.Path() + L"\\docs"));
    EXPECT_EQ(records[4][0], "e.iso");
}

TEST_F(FindPage, ANewAnalysisAnOpenedScanFileOrAComparisonClearsTheResults) {
    const std::wstring kept = temp.Path() + L"\\kept.spandle";
    // The scan is saved first so that opening it and comparing with it both have a file.
    ASSERT_TRUE(form->SaveScanFile(kept));
    const std::function<bool()> clearing[] = {
        [&] {
            Analyse();
            return true;
        },
        [&] { return form->OpenScanFile(kept); },
        [&] { return form->CompareWithScanFile(kept); },
    };
    for (const auto& clear : clearing) {
        Find(L"*.iso");
        ASSERT_EQ(FoundNames().size(), 2u);
        // Each action must report success, and it must then leave both the grid and the match list
        // empty.
        ASSERT_TRUE(clear());
        EXPECT_TRUE(FoundNames().empty());
        EXPECT_TRUE(form->Found().matches.empty());
    }
    Analyse();
    // Nothing left to light up: the map has its colours back.
    form->RzPageControl1.SetActivePage(app::TFormSpandle::TabTreemap);
    WaitForPageWork();
    // This colour is taken after a fresh analysis with no search, so it is f.bin's plain colour.
    const uint32_t bin = TreemapColourOf(NodeNamed(L"f.bin"));
    Find(L"*.iso");
    Analyse();
    // A find followed by a new analysis must restore that plain colour.
    EXPECT_EQ(TreemapColourOf(NodeNamed(L"f.bin")), bin);
}

// Every match, not a first thousand: a generated tree's every file, in the order of their sizes.
class FindMany : public FormFixture {
  protected:
    TempFolder temp;
    // The synthetic reader is rooted at the temp folder's path, which is the same path FPath is
    // set to.
    const scan::SyntheticReader reader{scan::ToUtf16(temp.Path()),
                                       {.depth = 3, .foldersPerFolder = 8, .filesPerFolder = 40}};
};

TEST_F(FindMany, EveryMatchIsListedLargestFirst) {
    UseReader(reader);
    form->FPath = temp.Path();
    form->BTNRun.PerformClick();
    const scan::TreeModel& model = form->Model();
    uint64_t files = 0;
    // Walking Next from Root visits every node, and only non-folders are counted.
    for (NodeIndex n = model.Root(); n != scan::kNoNode; n = model.Next(n))
        files += model.IsFolder(n) ? 0 : 1;
    ASSERT_GT(files, 20000u);
    const DWORD start = ::GetTickCount();
    ::SetWindowTextW(form->FindBarPanel.PatternBox(), L"*.dat");
    form->StartFind();
    for (int i = 0; i < 3000 && form->FindRunning(); ++i) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        Pump();
    }
    ASSERT_FALSE(form->FindRunning());
    std::printf("%llu matches listed in %lu ms\n", static_cast<unsigned long long>(files),
                ::GetTickCount() - start);
    // The test expects every file in the tree to match *.dat and to be listed in full.
    ASSERT_EQ(form->FoundGrid.VisibleCount(), files);
    const auto& grid = form->FoundGrid;
    // Each visible row's match is looked up in Found().matches, and its size in use must not
    // exceed the row above it.
    for (uint32_t i = 1; i < grid.VisibleCount(); ++i)
        ASSERT_GE(model.SizeInUse(form->Found().matches[grid.VisibleRowAt(i - 1)]),
                  model.SizeInUse(form->Found().matches[grid.VisibleRowAt(i)]));
}

}  // namespace
