// The result grid after real analyses: texts, bars as pixels, sorting by the header, focus,
// the status bar, keyboard, search, the tooltip of cut-off cells, folders not fully read, and
// the grid during a scan.
#include <atomic>
#include <map>

#include "platform/AnsiCodePage.h"
#include "platform/RegionalTime.h"
#include "scan/model/Utf16.h"
#include "scan/walk/Scanner.h"
#include "scan/walk/Win32DirectoryReader.h"
#include "shared/GatedReader.h"
#include "shared/ScanTestSupport.h"
#include "support/DropFiles.h"
#include "support/FormFixture.h"
#include "support/Screenshot.h"
#include "support/TempFolder.h"
#include "testkit/SyntheticReader.h"
#include "widgets/Dpi.h"

namespace {

using scan::GridColumn;

using scan::NodeIndex;
using testing_support::FormFixture;
using testing_support::GatedReader;
using testing_support::ScreenPixel;
using testing_support::TempFolder;
using testing_support::WhileGated;

// <temp>              200000
//   大文件夹\          174510
//     全部.bin        174510  (100 % of its folder)
//   报告.txt           24690  (12.345 %)
//   小.bin               800  (0.4 %)
//   其他\                  0
//     零.txt               0
class ResultGrid : public FormFixture {
  protected:
    // Builds the tree in the comment above and runs one analysis of it; tests that must touch the
    // files first call MakeTree and Run apart.
    void Analyse() {
        MakeTree();
        Run();
    }
    void MakeTree() {
        temp.Folder(L"大文件夹");
        temp.File(L"大文件夹\\全部.bin", 174510);
        temp.File(L"报告.txt", 24690);
        temp.File(L"小.bin", 800);
        temp.Folder(L"其他");
        temp.File(L"其他\\零.txt", 0);
    }
    // Clicks the run button and then pumps messages, so the grid reflects the finished scan before
    // the test reads it.
    void Run() {
        form->FPath = temp.Path();
        form->BTNRun.PerformClick();
        Pump();
    }
    // Linear search over every node of the model, collapsed or not. A missing name records a test
    // failure and yields kNoNode instead of aborting, so later checks still run.
    NodeIndex Find(const std::wstring& name) const {
        const auto& model = form->Model();
        for (NodeIndex n = 0; n < model.Count(); ++n)
            if (scan::ToWide(model.Name(n)) == name) return n;
        ADD_FAILURE() << "no row " << testing::PrintToString(name);
        return scan::kNoNode;
    }
    // Joins the Name text of each visible row in order, each followed by '|', so a collapsed
    // folder's children do not appear.
    std::wstring Names() const {
        std::wstring names;
        for (uint32_t i = 0; i < form->vts.VisibleCount(); ++i)
            names += form->vtsGetText(form->vts.VisibleRowAt(i), GridColumn::Name) + L"|";
        return names;
    }
    std::wstring Status() const { return form->AppStatusBar.Panel().Text(); }
    // Returns an empty string when the note panel is hidden, so tests can tell a hidden note from
    // one with text.
    std::wstring StatusNote() const {
        const auto& note = form->AppStatusBar.NotePanel();
        return note.Visible() ? note.Text() : L"";
    }
    // The rows the grid shows as not fully read, with their notes.
    std::vector<std::pair<std::wstring, std::wstring>> Noted() const {
        // Walks every node, not just visible rows, and keeps those whose note is not empty, paired
        // with the node's full path; folder paths end with a backslash.
        std::vector<std::pair<std::wstring, std::wstring>> noted;
        for (NodeIndex n = 0; n < form->Model().Count(); ++n) {
            const std::wstring note = form->vtsGetNote(n);
            if (!note.empty()) noted.emplace_back(form->NodePath(n), note);
        }
        return noted;
    }
    HWND Grid() const { return form->vts.Handle(); }
    // Sends only WM_KEYDOWN, with no WM_CHAR following, so a key that also types a character needs
    // a separate Char call.
    void Key(WPARAM key) { ::SendMessageW(Grid(), WM_KEYDOWN, key, 0); }
    void Char(wchar_t c) { ::SendMessageW(Grid(), WM_CHAR, c, 0); }
    // Presses and releases the left button at the centre of the header rect of the given column,
    // which the grid treats as a header click.
    void ClickHeader(int column) {
        const RECT r = form->vts.HeaderRect(column);
        const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        ::SendMessageW(Grid(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageW(Grid(), WM_LBUTTONUP, 0, at);
    }

    // The folder every test analyses; MakeTree and the tests fill it.
    TempFolder temp;
};

// A fresh analysis focuses and selects the root, expands only it and sorts by Bytes descending, so
// the visible rows are the root and its four children by size, with 其他 last at 0. The root's text
// 195KB is 200000 / 1024 = 195.3 shown whole.
TEST_F(ResultGrid, AnAnalysisShowsTheRootRowFocusedExpandedAndSortedBySize) {
    Analyse();
    const auto& model = form->Model();
    const NodeIndex root = model.Root();
    EXPECT_EQ(form->vts.FocusedRow(), root);
    EXPECT_EQ(form->vts.SelectedRow(), root);
    EXPECT_TRUE(form->vts.Expanded(root));
    EXPECT_EQ(Status(), temp.Path());
    std::vector<std::wstring> texts;
    // Reads the first seven columns of the root row by index; the share columns stay blank for the
    // root.
    for (int c = 0; c < 7; ++c) texts.push_back(form->vtsGetText(root, static_cast<GridColumn>(c)));
    EXPECT_EQ(texts,
              (std::vector<std::wstring>{temp.Path(), L"200,000", L"195KB", L"", L"", L"", L""}));
    EXPECT_EQ(Names(), temp.Path() + L"|大文件夹|报告.txt|小.bin|其他|");
    // 24690 / 200000 = 12.345 %, shown rounded to two places as 12.35%.
    EXPECT_EQ(form->vtsGetText(Find(L"报告.txt"), GridColumn::FolderShare), L"12.35%");
    // 零.txt sits in a folder whose total is 0, so its share has no value and shows "- %"; its size
    // of 0 gives an empty Bytes text.
    EXPECT_EQ(form->vtsGetText(Find(L"零.txt"), GridColumn::FolderShare), L"- %");
    EXPECT_EQ(form->vtsGetText(Find(L"零.txt"), GridColumn::Bytes), L"");
    EXPECT_EQ(form->vts.Sort(), (scan::SortOrder{GridColumn::Bytes, false}));
    // Seven nodes in all: the root, two folders and four files, though only five rows are visible.
    EXPECT_EQ(form->vts.TotalCount(), 7u);
    // Both folders are opened only so the screenshot shows every row.
    form->vts.SetExpanded(Find(L"大文件夹"), true);
    form->vts.SetExpanded(Find(L"其他"), true);
    ::SetFocus(Grid());
    EXPECT_FALSE(testing_support::SaveScreenshot(form->Handle(), L"grid-after-analysis").empty());
}

TEST_F(ResultGrid, ShareBarsArePaintedHalfAPercentAPixel) {
    Analyse();
    form->vts.SetExpanded(Find(L"大文件夹"), true);
    // Narrowing the name column pulls column 6 fully into the window, so every pixel checked lies
    // on screen.
    form->vts.SetColumnWidth(0, 100);  // so that the whole of column 6 is on screen
    Pump();
    using widgets::Scale;  // every scale, 150 % too
    const COLORREF red = RGB(255, 0, 0), green = RGB(0, 128, 0);
    struct Case {
        const wchar_t* name;
        int column, width;
        COLORREF colour;
    };
    const Case cases[] = {
        {L"全部.bin", 4, 200, green},                          // 100 % of its folder, level 2
        {L"全部.bin", 6, 174, red},                            // 87.255 % of the total
        {L"报告.txt", 4, 24, red},                             // 12.345 %
        {L"报告.txt", 6, 24, red},    {L"小.bin", 4, 0, red},  // 0.4 %: no bar
    };
    for (const Case& c : cases) {
        const RECT cell = form->vts.CellRect(Find(c.name), c.column);
        ASSERT_GT(cell.bottom, cell.top) << c.name;
        // Each bar starts 3 scaled pixels inside its cell and is sampled on the cell's middle
        // line.
        const int left = cell.left + Scale(3), middle = (cell.top + cell.bottom) / 2;
        auto at = [&](int x, int y) { return ScreenPixel(Grid(), x, y); };
        if (c.width > 0) {
            EXPECT_EQ(at(left, middle), c.colour) << c.name << " " << c.column;
            // The last pixel of the bar is at left + width - 1, so the pixel at left + width must
            // already be white.
            EXPECT_EQ(at(left + Scale(c.width) - 1, middle), c.colour) << c.name << " " << c.column;
            // The bar leaves a 3 pixel margin top and bottom: the first row inside the margin has
            // the colour, the row at bottom - 3 does not.
            EXPECT_EQ(at(left, cell.top + Scale(3)), c.colour);
            EXPECT_EQ(at(left, cell.bottom - Scale(3) - 1), c.colour);
            EXPECT_NE(at(left, cell.bottom - Scale(3)), c.colour);
        }
        EXPECT_EQ(at(left + Scale(c.width), middle), RGB(255, 255, 255))
            << c.name << " " << c.column;
        // The pixel just left of the bar start is white, so the bar does not fill the cell from
        // its edge.
        EXPECT_EQ(at(left - 1, middle), RGB(255, 255, 255)) << c.name << " " << c.column;
    }
    // The root row has no bars at all.
    const RECT rootBar = form->vts.CellRect(form->Model().Root(), 6);
    EXPECT_EQ(ScreenPixel(Grid(), rootBar.left + Scale(3), (rootBar.top + rootBar.bottom) / 2),
              RGB(255, 255, 255));
}

// Headers 1 and 2 both sort by column 1, and header 5 does not change the sort. A click on the
// column already sorted reverses it; switching from name to size starts ascending here.
TEST_F(ResultGrid, HeaderClicksSortByNameAndSizeOnly) {
    Analyse();
    const std::wstring root = temp.Path() + L"|";
    struct Step {
        int header, sortColumn;
        bool ascending;
        std::wstring rows;
    };
    const Step steps[] = {
        {0, 0, true, L"报告.txt|大文件夹|其他|小.bin|"},  // GBK order: bao, da, qi, xiao
        {0, 0, false, L"小.bin|其他|大文件夹|报告.txt|"},
        {1, 1, true, L"其他|小.bin|报告.txt|大文件夹|"},
        {2, 1, false, L"大文件夹|报告.txt|小.bin|其他|"},
        {5, 1, false, L"大文件夹|报告.txt|小.bin|其他|"},
    };
    for (const Step& step : steps) {
        ClickHeader(step.header);
        EXPECT_EQ(form->vts.Sort(),
                  (scan::SortOrder{static_cast<GridColumn>(step.sortColumn), step.ascending}))
            << "header " << step.header;
        EXPECT_EQ(Names(), root + step.rows) << "header " << step.header;
    }
    EXPECT_FALSE(testing_support::SaveScreenshot(form->Handle(), L"grid-sorted-by-size").empty());
}

// Sets an entry's last-write time to the first second of the year (UTC); a folder after what
// it holds, as making those changed it.
void SetYear(const std::wstring& path, int year) {
    // Converts the civil date to Unix seconds, then to the write time type, then to FILETIME
    // ticks, which are split into low and high DWORD halves.
    const uint64_t ticks =
        scan::FileTimeOf(scan::WriteTimeFromUnix(scan::UnixFromCivil({year, 1, 1})));
    const FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder as well as a file; only
    // FILE_WRITE_ATTRIBUTES is needed to set times.
    const HANDLE entry = ::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(entry, INVALID_HANDLE_VALUE) << testing::PrintToString(path);
    EXPECT_TRUE(::SetFileTime(entry, nullptr, nullptr, &time));
    ::CloseHandle(entry);
}

// 修改时间 is hidden until its box is checked; then it shows the regional text of each row's
// time (a folder's newest below it) and sorts newest first on the first click.
TEST_F(ResultGrid, TheTimeColumnShowsRegionalTimesAndSortsNewestFirst) {
    // The years are set between building the tree and running, since Analyse would scan before any
    // time was changed.
    MakeTree();
    const struct {
        const wchar_t* path;
        int year;
    } years[] = {{L"大文件夹\\全部.bin", 2010}, {L"大文件夹", 2005},
                 {L"报告.txt", 2001},           {L"小.bin", 2020},
                 {L"其他\\零.txt", 2015},       {L"其他", 2022}};
    // Each folder follows its contents in the list, because setting a child's time first must not
    // overwrite the folder's own time afterwards.
    for (const auto& y : years) SetYear(temp.Path() + L"\\" + y.path, y.year);
    Run();
    constexpr int kTime = static_cast<int>(GridColumn::LastWrite);
    // The time column starts with the same options the other test sees for a hidden column, and
    // checking CB8 gives the options of a shown column.
    EXPECT_EQ(form->ColumnOptions(kTime), 0x87Fu);
    form->CB8.PerformClick();
    EXPECT_EQ(form->ColumnOptions(kTime), 0x8FFu);

    const platform::RegionalTime regional;
    for (const auto& [name, year] :
         {std::pair{L"大文件夹", 2010}, {L"其他", 2022}, {L"小.bin", 2020}}) {
        const NodeIndex row = Find(name);
        const scan::WriteTime time = form->Model().LastWrite(row);
        EXPECT_EQ(time, scan::WriteTimeFromUnix(scan::UnixFromCivil({year, 1, 1})));
        EXPECT_EQ(form->vtsGetText(row, GridColumn::LastWrite), regional.WindowText(time));
        EXPECT_FALSE(regional.WindowText(time).empty());
    }
    const std::wstring root = temp.Path() + L"|";
    ClickHeader(kTime);
    EXPECT_EQ(form->vts.Sort(), (scan::SortOrder{GridColumn::LastWrite, false}));
    // Newest first: 其他 2022, 小.bin 2020, 大文件夹 2010, 报告.txt 2001.
    EXPECT_EQ(Names(), root + L"其他|小.bin|大文件夹|报告.txt|");
    ClickHeader(kTime);
    EXPECT_EQ(Names(), root + L"报告.txt|大文件夹|小.bin|其他|");
    // Sorting by name and back to time starts again at newest first instead of reversing the last
    // time order.
    ClickHeader(0);
    ClickHeader(kTime);
    EXPECT_EQ(Names(), root + L"其他|小.bin|大文件夹|报告.txt|");
    EXPECT_FALSE(testing_support::SaveScreenshot(form->Handle(), L"grid-time-column").empty());
}

// Collapsing a folder that holds the focused row moves the focus and the selection to that folder
// and updates the status bar; collapsing anything else leaves the focus alone.
TEST_F(ResultGrid, CollapsingAnAncestorOfTheFocusedRowTakesTheFocus) {
    Analyse();
    const NodeIndex big = Find(L"大文件夹"), all = Find(L"全部.bin"), other = Find(L"其他");
    form->vts.SetExpanded(big, true);
    form->vts.SetExpanded(other, true);
    form->vts.SetFocusedRow(all);
    EXPECT_EQ(Status(), temp.Path() + L"\\大文件夹\\全部.bin");
    form->vts.SetExpanded(other, false);  // elsewhere: nothing moves
    EXPECT_EQ(form->vts.FocusedRow(), all);
    form->vts.SetExpanded(big, false);
    EXPECT_EQ(form->vts.FocusedRow(), big);
    EXPECT_EQ(form->vts.SelectedRow(), big);
    EXPECT_EQ(Status(), temp.Path() + L"\\大文件夹");
    form->vts.SetExpanded(big, true);
    form->vts.SetExpanded(big, false);  // the focused row itself: it stays
    EXPECT_EQ(form->vts.FocusedRow(), big);
}

// A synthetic reader rooted at "C:" gives a drive root without touching the real disk; the node
// path keeps its backslash while the status bar shows the bare drive.
TEST_F(ResultGrid, TheStatusBarOfADriveRootIsTheDriveAlone) {
    scan::SyntheticShape shape;
    shape.depth = 1;
    scan::SyntheticReader reader(u"C:", shape);
    app::FormOptions options;
    options.reader = &reader;
    CreateForm(std::move(options));
    form->FPath = L"C:\\";
    form->BTNRun.PerformClick();
    EXPECT_EQ(form->NodePath(form->Model().Root()), L"C:\\");
    EXPECT_EQ(Status(), L"C:");
}

TEST_F(ResultGrid, KeyboardMovesExpandsAndCollapses) {
    Analyse();
    const NodeIndex root = form->Model().Root(), big = Find(L"大文件夹");
    ::SetFocus(Grid());
    // From the root, down moves to its first child in size order, the largest folder.
    Key(VK_DOWN);
    EXPECT_EQ(form->vts.FocusedRow(), big);
    EXPECT_EQ(form->vts.SelectedRow(), big);
    Key(VK_RIGHT);
    EXPECT_TRUE(form->vts.Expanded(big));
    // Right on an expanded folder moves into its first child; left on a child moves back to the
    // parent; left on an expanded folder collapses it.
    Key(VK_RIGHT);
    EXPECT_EQ(form->vts.FocusedRow(), Find(L"全部.bin"));
    Key(VK_LEFT);
    EXPECT_EQ(form->vts.FocusedRow(), big);
    Key(VK_LEFT);
    EXPECT_FALSE(form->vts.Expanded(big));
    // End goes to the last visible row, 其他, since both folders are collapsed at this point.
    Key(VK_END);
    EXPECT_EQ(form->vts.FocusedRow(), Find(L"其他"));
    Key(VK_HOME);
    EXPECT_EQ(form->vts.FocusedRow(), root);
    Key(VK_NEXT);
    EXPECT_EQ(form->vts.FocusedRow(), Find(L"其他"));  // a page down stops at the last row
    // Each keypad minus is followed by the '-' character a real keypad would type, so the test
    // checks that this character does not start a search.
    Key(VK_SUBTRACT);
    Char(L'-');
    Key(VK_HOME);
    // Minus on the root collapses it, leaving one visible row; keypad multiply then expands the
    // whole tree to all seven rows without moving the focus.
    Key(VK_SUBTRACT);
    Char(L'-');  // the keypad's character is not searched for
    EXPECT_FALSE(form->vts.Expanded(root));
    EXPECT_EQ(form->vts.VisibleCount(), 1u);
    Key(VK_MULTIPLY);
    EXPECT_EQ(form->vts.VisibleCount(), 7u);
    EXPECT_EQ(form->vts.FocusedRow(), root);
}

TEST_F(ResultGrid, IncrementalSearchFindsRowsInCollapsedFolders) {
    Analyse();
    DWORD now = 1000;
    // The injected clock controls when the typed text resets, so the pauses below are exact.
    form->vts.SetClock([&] { return now; });
    ::SetFocus(Grid());
    // The search looks in collapsed folders too: finding 全部.bin expands 大文件夹 to reveal it.
    Char(L'全');
    const NodeIndex all = Find(L"全部.bin");
    EXPECT_EQ(form->vts.FocusedRow(), all);
    EXPECT_TRUE(form->vts.Expanded(Find(L"大文件夹")));
    EXPECT_EQ(Status(), temp.Path() + L"\\大文件夹\\全部.bin");
    // A 250 ms step counts as a pause, so 小 starts a new text; the characters sent without
    // advancing the clock continue it.
    now += 250;
    Char(L'小');
    Char(L'.');
    Char(L'B');  // continues the text, case folded
    EXPECT_EQ(form->vts.FocusedRow(), Find(L"小.bin"));
    now += 250;
    Char(L'零');  // a new text after the pause
    EXPECT_EQ(form->vts.FocusedRow(), Find(L"零.txt"));
    // A character with no matching row leaves the focus where it was.
    Char(L'x');  // no row starts with "零x": the focus stays
    EXPECT_EQ(form->vts.FocusedRow(), Find(L"零.txt"));
}

TEST_F(ResultGrid, ARightClickFocusesTheRowAndTheMenuIsOnlyForNames) {
    Analyse();
    const NodeIndex tiny = Find(L"小.bin");
    // Column 2 is right-clicked, so the focus moves even when the click is off the name.
    const RECT cell = form->vts.CellRect(tiny, 2);
    const LPARAM at = MAKELPARAM(cell.left + 5, cell.top + 5);
    ::SendMessageW(Grid(), WM_RBUTTONDOWN, MK_RBUTTON, at);
    ::SendMessageW(Grid(), WM_RBUTTONUP, 0, at);
    EXPECT_EQ(form->vts.FocusedRow(), tiny);
    EXPECT_EQ(form->vts.SelectedRow(), tiny);
    EXPECT_EQ(Status(), temp.Path() + L"\\小.bin");
    form->PmTree = ::CreatePopupMenu();
    // The tree menu is returned only for the Name column of a real node; other columns and kNoNode
    // give no menu.
    EXPECT_EQ(form->vtsGetPopupMenu(tiny, GridColumn::Name, {}), form->PmTree);
    EXPECT_EQ(form->vtsGetPopupMenu(tiny, GridColumn::SizeText, {}), nullptr);
    EXPECT_EQ(form->vtsGetPopupMenu(scan::kNoNode, GridColumn::Name, {}), nullptr);
    ::DestroyMenu(form->PmTree);
    form->PmTree = nullptr;
}

// A tooltip text comes back only when the cell is too narrow for its text; at full width the name
// gives none.
TEST_F(ResultGrid, CutOffCellsShowTheirWholeTextAsTooltip) {
    Analyse();
    const NodeIndex report = Find(L"报告.txt");
    RECT cell = form->vts.CellRect(report, 0);
    const POINT inName{cell.left + 40, cell.top + 5};
    EXPECT_EQ(form->vts.TruncatedTextAt(inName), L"");
    form->vts.SetColumnWidth(0, 50);
    EXPECT_EQ(form->vts.TruncatedTextAt(inName), L"报告.txt");
    cell = form->vts.CellRect(report, 1);
    form->vts.SetColumnWidth(1, 20);
    EXPECT_EQ(form->vts.TruncatedTextAt({cell.left + 5, cell.top + 5}), L"24,690");
    EXPECT_FALSE(testing_support::SaveScreenshot(form->Handle(), L"grid-narrow-columns").empty());
}

TEST_F(ResultGrid, IconsFollowTheFolderStateAndTheFileType) {
    Analyse();
    auto& icons = form->FIconList;
    const NodeIndex big = Find(L"大文件夹");
    const int closed = form->vtsGetImageIndex(big, GridColumn::Name);
    EXPECT_EQ(closed, icons.ClosedFolderIndex());
    form->vts.SetExpanded(big, true);
    EXPECT_EQ(form->vtsGetImageIndex(big, GridColumn::Name), icons.OpenFolderIndex());
    // File icons are looked up by extension regardless of name or case, so another .TXT name
    // yields the same index.
    EXPECT_EQ(form->vtsGetImageIndex(Find(L"报告.txt"), GridColumn::Name),
              icons.FileIndex(L"另一个.TXT"));
    // Only the Name column has an icon; other columns return -1.
    EXPECT_EQ(form->vtsGetImageIndex(Find(L"报告.txt"), GridColumn::Bytes), -1);
    const int count = icons.Count();
    // Repeated repaints must not add images to the list, so the count taken before them stays the
    // same.
    for (int i = 0; i < 5; ++i) {
        form->vts.Invalidate();
        Pump();
    }
    EXPECT_EQ(icons.Count(), count);  // painting copies nothing more
}

// Columns as the Options page and the export use them.
TEST_F(ResultGrid, ColumnOptionsOrderAndTheWalkOverEveryRow) {
    Analyse();
    auto& grid = form->vts;
    // The same options the time column has when shown, and the same it has hidden once column 3 is
    // hidden here.
    EXPECT_EQ(grid.ColumnOptions(3), 0x8FFu);
    grid.SetColumnOptions(3, widgets::kColumnHidden);
    EXPECT_EQ(grid.ColumnOptions(3), 0x87Fu);
    grid.MoveColumn(5, 0);
    // Eight columns exist: hidden column 3 is dropped from the visible list and column 5 is now
    // first.
    EXPECT_EQ(grid.VisibleColumns(), (std::vector<int>{5, 0, 1, 2, 4, 6, 7}));
    EXPECT_EQ(grid.Column(4).width, 206 * widgets::Dpi() / 96);
    // Column 4 does not take a width of 10; it keeps 206 pixels scaled from 96 dpi.
    grid.SetColumnWidth(4, 10);
    EXPECT_EQ(grid.Column(4).width, 206 * widgets::Dpi() / 96);
    std::wstring all;
    // FirstRow and NextRow visit every node in display order, collapsed folders included, without
    // expanding any.
    for (widgets::RowId row = grid.FirstRow(); row != widgets::kNoRow; row = grid.NextRow(row))
        all += grid.CellText(row, 0) + L"|";
    EXPECT_EQ(all, temp.Path() + L"|大文件夹|全部.bin|报告.txt|小.bin|其他|零.txt|");
    // Only the root is expanded after the analysis, so five rows are visible: the root and its
    // four children.
    EXPECT_EQ(grid.VisibleCount(), 5u);  // the walk expands nothing
    grid.FullExpand();
    EXPECT_EQ(grid.VisibleCount(), 7u);
    // Collapsing 大文件夹 after the full expand hides only 全部.bin, one row.
    grid.FullCollapse(Find(L"大文件夹"));
    EXPECT_EQ(grid.VisibleCount(), 6u);
    grid.FullCollapse();
    EXPECT_EQ(grid.VisibleCount(), 1u);
    // Only the ancestors of 零.txt are expanded, so 大文件夹 stays closed and six rows show.
    grid.MakeFullyVisible(Find(L"零.txt"));
    EXPECT_EQ(Names(), temp.Path() + L"|大文件夹|报告.txt|小.bin|其他|零.txt|");
}

// A folder that could not be read, one beyond the depth guard and those a cancel cut off
// look like nothing else: a grey name whose tooltip says why, and a count in the status bar.
TEST_F(ResultGrid, FoldersNotFullyReadAreGreyWithTheReasonAsTheirTooltip) {
    const scan::Win32DirectoryReader disk;
    // The hooked reader denies only the 其他 folder and lists the rest through the disk.
    scan::test::HookedReader unreadable(disk);
    unreadable.Deny(scan::ToUtf16(temp.Path() + L"\\其他\\"));
    UseReader(unreadable);
    Analyse();
    const NodeIndex other = Find(L"其他");
    using Rows = std::vector<std::pair<std::wstring, std::wstring>>;
    // Only the denied folder has a note; its path ends with a backslash.
    EXPECT_EQ(Noted(), (Rows{{temp.Path() + L"\\其他\\", L"无法读取"}}));
    EXPECT_EQ(StatusNote(), L"逐个文件夹扫描，1个文件夹未完整读取");
    EXPECT_EQ(Status(), temp.Path());
    form->vts.SetExpanded(Find(L"大文件夹"), true);
    RECT cell = form->vts.CellRect(other, 0);
    const POINT onName{cell.left + 60, (cell.top + cell.bottom) / 2};
    EXPECT_EQ(form->vts.TooltipTextAt(onName), L"无法读取");
    // One row above 其他 is 小.bin, which has no note, so no tooltip shows there.
    EXPECT_EQ(form->vts.TooltipTextAt({onName.x, onName.y - form->vts.RowHeight()}), L"");
    ::SetFocus(Grid());
    EXPECT_FALSE(
        testing_support::SaveScreenshot(form->Handle(), L"grid-unreadable-folder").empty());
    // Once the name is also cut off, the tooltip gives the whole name first and the reason on the
    // next line.
    form->vts.SetColumnWidth(0, 50);
    EXPECT_EQ(form->vts.TooltipTextAt({cell.left + 25, onName.y}),
              L"其他\r\n无法读取");  // cut off, then why

    // One worker walks depth first: folder_0's branch is read when the cancel reaches
    // folder_1 as it is listed; folder_2 and folder_3 are still queued.
    const scan::SyntheticReader synthetic(scan::ToUtf16(temp.Path()),
                                          {.depth = 2, .foldersPerFolder = 4});
    // The gate holds the single worker when it comes to list folder_1, and the run is cancelled
    // there.
    GatedReader gated(synthetic, scan::ToUtf16(temp.Path() + L"\\folder_1\\"));
    // With one worker the order of the walk is fixed, so exactly folder_1, folder_2 and folder_3
    // are left unread.
    UseReader(gated, 1);
    form->FPath = temp.Path();
    RunCancelledAt(gated);
    const std::wstring cut = L"已取消，未扫描完";
    EXPECT_EQ(Noted(), (Rows{{temp.Path() + L"\\folder_1\\", cut},
                             {temp.Path() + L"\\folder_2\\", cut},
                             {temp.Path() + L"\\folder_3\\", cut}}));
    EXPECT_EQ(StatusNote(), L"逐个文件夹扫描，3个文件夹未完整读取");
    EXPECT_FALSE(
        testing_support::SaveScreenshot(form->Handle(), L"grid-cancelled-folders").empty());

    // A chain of folders one level deeper than the guard.
    const scan::SyntheticReader chain(scan::ToUtf16(temp.Path()),
                                      {.depth = scan::kDepthGuard + 1, .foldersPerFolder = 1});
    // A chain one level past the guard: only the folder at level kDepthGuard + 1 is left
    // unscanned.
    UseReader(chain);
    form->FPath = temp.Path();
    form->BTNRun.PerformClick();
    ASSERT_EQ(Noted().size(), 1u);
    const auto& model = form->Model();
    for (NodeIndex n = 0; n < model.Count(); ++n) {
        // The loop only checks the folder at the level beyond the guard; the size check above
        // already limits notes to one.
        if (model.Level(n) == scan::kDepthGuard + 1 && model.IsFolder(n)) {
            EXPECT_EQ(form->vtsGetNote(n), L"层级过深，未扫描");
        }
    }
    EXPECT_EQ(StatusNote(), L"逐个文件夹扫描，1个文件夹未完整读取");
    EXPECT_EQ(form->Label13.Text(), L"完成");
    // Full expand makes every node visible, so the visible count equals the model count.
    form->vts.FullExpand();  // the grid copes with a tree as deep as the guard lets it be
    EXPECT_EQ(form->vts.VisibleCount(), model.Count());
}

// Lists through the disk, but reports the chosen names as cloud placeholders (Wine cannot
// make them), and records every folder it was asked to list.
class CloudReader final : public scan::DirectoryReader {
  public:
    // Maps a bare entry name to the attribute bits to add, so a name matches in any folder where
    // it occurs.
    explicit CloudReader(std::map<std::u16string, uint32_t> cloud) : cloud_(std::move(cloud)) {}
    char16_t Separator() const override { return disk_.Separator(); }
    scan::ListStatus List(std::u16string_view path, const std::atomic<bool>& stop,
                          scan::DirectoryListing& out) const override {
        // Each path is recorded before listing, so the test can see which folders the scanner
        // opened.
        listed.push_back(std::u16string(path));
        scan::DirectoryListing read;
        const scan::ListStatus status = disk_.List(path, stop, read);
        for (size_t i = 0; i < read.Count(); ++i) {
            const auto& e = read.At(i);
            const auto cloud = cloud_.find(std::u16string(read.Name(i)));
            const uint32_t extra = cloud == cloud_.end() ? 0 : cloud->second;
            // Every entry from the disk is copied with its attributes, adding the extra bits for
            // names in the map; the disk's status is returned unchanged.
            out.Add(read.Name(i), e.attributes | extra, e.size, e.reparseTag, e.onDisk, e.fileId);
        }
        return status;
    }
    // Written from List, which is const, hence mutable.
    mutable std::vector<std::u16string> listed;  // one worker: no lock needed

  private:
    const scan::Win32DirectoryReader disk_;
    std::map<std::u16string, uint32_t> cloud_;
};

// A file with three names counts once in each folder and the root; each name shows its
// size and the 硬链接 mark. Placeholders show 云端 and a placeholder folder is never listed.
TEST_F(ResultGrid, HardLinksCountOnceAndPlaceholdersAreMarkedAndNeverOpened) {
    temp.Folder(L"大文件夹");
    temp.Folder(L"网盘");
    temp.File(L"网盘\\远程.bin", 7000);
    const std::wstring original = temp.File(L"原件.bin", 5000);
    // Two hard links to 原件.bin in 大文件夹 give one file with three names.
    for (const wchar_t* name : {L"\\大文件夹\\副本.bin", L"\\大文件夹\\副本二.bin"})
        ASSERT_TRUE(::CreateHardLinkW((temp.Path() + name).c_str(), original.c_str(), nullptr));
    temp.File(L"云.docx", 3000);
    // 云.docx gets the recall-on-data-access bit and the folder 网盘 the recall-on-open bit, which
    // the scan must not list.
    CloudReader reader({{u"云.docx", scan::kAttributeRecallOnDataAccess},
                        {u"网盘", scan::kAttributeRecallOnOpen}});
    UseReader(reader, 1);
    form->FPath = temp.Path();
    form->BTNRun.PerformClick();
    Pump();
    const auto& model = form->Model();
    // The root counts the linked file's 5000 once and 云.docx's 3000; 网盘's 7000 is never read
    // because the folder is never listed.
    EXPECT_EQ(model.SizeOf(model.Root()), 5000 + 3000);
    EXPECT_EQ(model.SizeOf(Find(L"大文件夹")), 5000);
    // Only the root and 大文件夹 are listed, in that order, so the placeholder folder was not opened.
    EXPECT_EQ(reader.listed,
              (std::vector<std::u16string>{scan::ToUtf16(temp.Path() + L"\\"),
                                           scan::ToUtf16(temp.Path() + L"\\大文件夹\\")}));
    form->vts.SetExpanded(Find(L"大文件夹"), true);
    const auto tipOnName = [&](const std::wstring& name) {
        const RECT cell = form->vts.CellRect(Find(name), 0);
        return form->vts.TooltipTextAt({cell.left + 70, (cell.top + cell.bottom) / 2});
    };
    for (const wchar_t* name : {L"原件.bin", L"副本.bin", L"副本二.bin"}) {
        // Each of the three names shows the same tooltip and the same Bytes text as 原件.bin.
        EXPECT_EQ(tipOnName(name), L"硬链接：共 3 个名称") << name;
        EXPECT_EQ(form->vtsGetText(Find(name), GridColumn::Bytes),
                  form->vtsGetText(Find(L"原件.bin"), GridColumn::Bytes));
    }
    EXPECT_EQ(form->vtsGetMark(Find(L"云.docx")).word, L"云端");
    EXPECT_EQ(form->vtsGetMark(Find(L"网盘")).word, L"云端");
    // The placeholder folder has some tooltip on its name; its exact text is not checked.
    EXPECT_NE(tipOnName(L"网盘"), L"");
    ::SetFocus(Grid());
    EXPECT_FALSE(testing_support::SaveScreenshot(form->Handle(), L"grid-links-and-cloud").empty());
}

// While a scan writes the tree, nothing reaches it: typing, keys, the menu key, clicks and
// the wheel on the rows, the header, tooltips, the timer, a drop, the folder button and the
// Options page. Afterwards the tree is exactly the one the scan built.
TEST_F(ResultGrid, NoInputDuringAScanReachesTheTree) {
    const scan::SyntheticReader synthetic(scan::ToUtf16(temp.Path()),
                                          {.depth = 3, .foldersPerFolder = 2, .filesPerFolder = 2});
    // One worker walks depth first: folder_0's branch is in the tree when folder_1 waits.
    GatedReader reader(synthetic, scan::ToUtf16(temp.Path() + L"\\folder_1\\"));
    // One worker walks depth first, so folder_0's branch is in the tree when folder_1 is held.
    UseReader(reader, 1);
    // Atomic because the input lambda advances the clock while the scan runs and the grid reads
    // it.
    std::atomic<DWORD> now{1000};
    form->vts.SetClock([&] { return now.load(); });
    form->FPath = temp.Path();
    const std::wstring other = temp.Folder(L"other");
    HWND window = form->Handle(), grid = Grid(), folderButton = form->RzBtnDirectory.Handle(),
         column = form->CB2.Handle(), skin = form->RadioButton2.Handle();
    const RECT header = form->vts.HeaderRect(0);
    // onRow is one and a half rows under the header, the middle of the second row; onDivider is
    // the last pixel of column 0's header, on its divider.
    const LPARAM onRow = MAKELPARAM(60, header.bottom + form->vts.RowHeight() * 3 / 2);
    const LPARAM onHeader = MAKELPARAM((header.left + header.right) / 2, header.bottom / 2);
    const LPARAM onDivider = MAKELPARAM(header.right - 1, header.bottom / 2);
    auto send = [](HWND to, UINT message, WPARAM w, LPARAM l) {
        ::SendMessageW(to, message, w, l);
    };
    // The lambda's messages are sent while the reader is gated at folder_1, so every one arrives
    // during the scan; Join waits for them.
    WhileGated user(reader, [&] {
        send(window, WM_TIMER, 1, 0);
        send(grid, WM_MOUSEMOVE, 0, onRow);
        // Each place gets a double click and a single click, covering a row, a column resize and a
        // header sort.
        for (LPARAM at : {onRow, onDivider, onHeader}) {
            send(grid, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
            send(grid, WM_LBUTTONUP, 0, at);
            send(grid, WM_LBUTTONDOWN, MK_LBUTTON, at);
            send(grid, WM_LBUTTONUP, 0, at);
        }
        send(grid, WM_RBUTTONDOWN, MK_RBUTTON, onRow);
        send(grid, WM_RBUTTONUP, 0, onRow);
        send(grid, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), onRow);
        for (WPARAM key : {VK_DOWN, VK_RIGHT, VK_MULTIPLY, VK_END, VK_APPS})
            send(grid, WM_KEYDOWN, key, 0);
        send(grid, WM_KEYUP, VK_APPS, 0);
        // WM_CONTEXTMENU with -1 as the point is how Windows reports a menu asked for from the
        // keyboard.
        send(grid, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(grid), -1);
        // "fo" finds a folder of the root; a new "f" after a pause its first child, inside.
        send(grid, WM_CHAR, L'f', 0);
        send(grid, WM_CHAR, L'o', 0);
        // A 1000 ms step on the injected clock is the pause that starts a new search text.
        now += 1000;
        send(grid, WM_CHAR, L'f', 0);
        send(window, WM_DROPFILES, reinterpret_cast<WPARAM>(testing_support::MakeDrop({other})), 0);
        send(folderButton, BM_CLICK, 0, 0);
        // Clicking CB2 twice would hide and show again a column if the click were let through.
        send(column, BM_CLICK, 0, 0);
        send(column, BM_CLICK, 0, 0);
        send(skin, BM_CLICK, 0, 0);
    });
    form->BTNRun.PerformClick();
    ASSERT_TRUE(user.Join());
    // Only the drop and the folder button give a busy message; the other input is ignored without
    // one.
    ASSERT_EQ(services.messages.size(), 2u);  // the drop and the folder button: busy
    EXPECT_EQ(form->Label13.Text(), L"完成");

    const platform::AnsiCodePage codePage;
    // A second scan of the same synthetic reader with one worker builds the tree the form should
    // hold; the same worker count gives the same node order, so nodes compare by index.
    scan::TreeModel expected{codePage};
    scan::Scanner scanner;
    scan::ScanOptions oneWorker;
    oneWorker.workers = 1;
    ASSERT_TRUE(scanner.Start(scan::ToUtf16(temp.Path()), expected, synthetic, oneWorker));
    ASSERT_TRUE(scanner.Wait(std::chrono::minutes(1)));
    const scan::TreeModel& model = form->Model();
    ASSERT_EQ(model.Count(), expected.Count());
    // Any input that had reached the tree would show as a different name, size, parent, child
    // count, read state or expanded flag.
    for (NodeIndex n = 0; n < model.Count(); ++n) {
        ASSERT_EQ(model.Name(n), expected.Name(n)) << n;
        EXPECT_EQ(model.SizeOf(n), expected.SizeOf(n)) << n;
        EXPECT_EQ(model.Parent(n), expected.Parent(n)) << n;
        EXPECT_EQ(model.ChildCount(n), expected.ChildCount(n)) << n;
        EXPECT_EQ(model.ReadStateOf(n), scan::ReadState::Complete) << n;
        // Only the root, as every run leaves it.
        EXPECT_EQ(model.HasFlag(n, scan::kNodeExpanded), n == model.Root()) << n;
    }
    // The focus is on the root as after any run, so the keys, clicks and search during the scan
    // moved nothing.
    EXPECT_EQ(form->vts.FocusedRow(), model.Root());
}

}  // namespace
