// 重复文件 after a real analysis of a scratch folder: the search with its minimum, the groups and
// their copies on the page, the 重复 column and the treemap's copies, cancel, a delete the
// groups follow, the refusal to delete the last copy left, and 替换为硬链接 on the disk.
#include <windows.h>

#include "app/MessageLoop.h"
#include "commands/ContextMenu.h"
#include "support/Files.h"
#include "support/FormFixture.h"
#include "support/Screenshot.h"
#include "support/TempFolder.h"
#include "views/DuplicateList.h"

namespace {

using testing_support::FormFixture;
using testing_support::TempFolder;
using V = std::vector<std::wstring>;

// Bytes that differ from one seed to another all through.
std::string Bytes(size_t size, uint32_t seed) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = static_cast<char>(seed >> 16);
    }
    return bytes;
}

// <temp>
//   a\ x1 (X, 300 KB)   y1 (Y, 200 KB)   small1 (S, 50 KB)
//   b\ x2 (X)   x3 (X)   z (200 KB, not Y)   small2 (S)
//   c\ y2 (Y)
class DuplicatesPage : public FormFixture {
  protected:
    void SetUp() override {
        FormFixture::SetUp();
        for (const wchar_t* folder : {L"a", L"b", L"c"}) temp.Folder(folder);
        const std::string x = Bytes(300 * 1024, 1), y = Bytes(200 * 1024, 2),
                          s = Bytes(50 * 1024, 3);
        Write(L"a\\x1", x);
        Write(L"b\\x2", x);
        Write(L"b\\x3", x);
        Write(L"a\\y1", y);
        Write(L"c\\y2", y);
        Write(L"b\\z", Bytes(200 * 1024, 4));
        Write(L"a\\small1", s);
        Write(L"b\\small2", s);
        form->FPath = temp.Path();
        form->BTNRun.PerformClick();
        WaitForPageWork();
    }
    void Write(const std::wstring& relative, const std::string& bytes) {
        testing_support::WriteWholeFile(Path(relative), bytes);
    }
    std::wstring Path(const std::wstring& relative) const { return temp.Path() + L"\\" + relative; }
    void Search(const std::wstring& minimum = L"100K") {
        form->EDDuplicateMinimum.SetText(minimum);
        form->BTNFindDuplicates.PerformClick();
        for (int i = 0; i < 3000 && form->DuplicateSearchRunning(); ++i) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            Pump();
        }
        ASSERT_FALSE(form->DuplicateSearchRunning());
        WaitForPageWork();
    }
    // Each group as its name and copies, in the list's order.
    V Groups() const {
        V groups;
        const widgets::TreeGrid& grid = form->DuplicateGrid;
        for (uint32_t i = 0; i < grid.VisibleCount(); ++i) {
            const widgets::RowId row = grid.VisibleRowAt(i);
            if (!grid.CellText(row, 2).empty())
                groups.push_back(grid.CellText(row, 0) + L" x" + grid.CellText(row, 2));
        }
        return groups;
    }
    // The row of a copy by its full path.
    widgets::RowId CopyRow(const std::wstring& relative) const {
        const widgets::TreeGrid& grid = form->DuplicateGrid;
        for (uint32_t i = 0; i < grid.VisibleCount(); ++i)
            if (grid.CellText(grid.VisibleRowAt(i), 0) == Path(relative))
                return grid.VisibleRowAt(i);
        return widgets::kNoRow;
    }
    widgets::RowId GroupRow(const std::wstring& name) const {
        const widgets::TreeGrid& grid = form->DuplicateGrid;
        for (uint32_t i = 0; i < grid.VisibleCount(); ++i)
            if (grid.CellText(grid.VisibleRowAt(i), 0) == name) return grid.VisibleRowAt(i);
        return widgets::kNoRow;
    }
    void Focus(widgets::RowId row) {
        ASSERT_NE(row, widgets::kNoRow);
        form->DuplicateGrid.SetFocusedRow(row);
        form->DuplicateGrid.Select(row);
    }
    std::wstring StatusText() const { return form->AppStatusBar.Panel().Text(); }
    static BY_HANDLE_FILE_INFORMATION FileInfo(const std::wstring& path) {
        BY_HANDLE_FILE_INFORMATION info{};
        HANDLE file = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
        ::GetFileInformationByHandle(file, &info);
        ::CloseHandle(file);
        return info;
    }

    TempFolder temp;
};

TEST_F(DuplicatesPage, GroupsAreListedByWasteWithTheirCopiesAndTheFolderFigures) {
    Search();
    EXPECT_EQ(form->RzPageControl1.ActivePage(), app::TFormSpandle::TabDuplicates);
    EXPECT_EQ(Groups(), (V{L"x1 x3", L"y1 x2"})) << "small files are below the minimum";
    const views::DuplicateGroup& x = form->Duplicates().groups[0];
    EXPECT_EQ(form->DuplicateGrid.CellText(GroupRow(L"x1"), 3),
              scan::FormatSize(2 * 300 * 1024, form->FSeparators));
    EXPECT_NE(CopyRow(L"b\\x3"), widgets::kNoRow)
        << testing::PrintToString(ListColumn(form->DuplicateGrid, 0));
    EXPECT_EQ(x.members.size(), 3u);
    EXPECT_EQ(StatusText().rfind(L"2 组重复文件，共 5 个副本", 0), 0u)
        << testing_support::Utf8(StatusText());
    Pump();
    EXPECT_FALSE(testing_support::SaveScreenshot(form->Handle(), L"duplicates-page").empty());

    // b holds two of X's three copies and none of Y's: 600 KB of its 850 KB.
    const std::wstring b = form->vtsGetText(NodeNamed(L"b"), scan::GridColumn::Copied);
    EXPECT_EQ(b.rfind(scan::FormatSize(600 * 1024, form->FSeparators), 0), 0u)
        << testing_support::Utf8(b);
    EXPECT_NE(b.find(L"70.59"), std::wstring::npos) << testing_support::Utf8(b);
    EXPECT_EQ(form->vtsGetText(form->Model().Root(), scan::GridColumn::Copied), L"")
        << "every copy is inside the analysed folder";
    EXPECT_TRUE(form->vts.ColumnOptions(static_cast<int>(scan::GridColumn::Copied)) &
                widgets::kColumnVisible);

    form->ColourTreemapBy(views::TreemapColouring::ByDuplicates);
    WaitForPageWork();
    EXPECT_EQ(form->ShownColouring(), views::TreemapColouring::ByDuplicates);
    // Shaded, but red for a copy and grey for the rest.
    const auto reddish = [](uint32_t rgb) {
        const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
        return r > g + 60 && r > b + 60;
    };
    EXPECT_TRUE(reddish(TreemapColourOf(NodeNamed(L"x2"))));
    EXPECT_FALSE(reddish(TreemapColourOf(NodeNamed(L"z"))));

    // A new analysis leaves nothing of the groups.
    form->BTNRun.PerformClick();
    WaitForPageWork();
    EXPECT_TRUE(form->Duplicates().groups.empty());
    EXPECT_EQ(form->DuplicateGrid.VisibleCount(), 0u);
    EXPECT_FALSE(form->vts.ColumnOptions(static_cast<int>(scan::GridColumn::Copied)) &
                 widgets::kColumnVisible);
}

TEST_F(DuplicatesPage, TheMinimumIsCheckedAndKeptAndASearchCancels) {
    Search(L"1M");
    EXPECT_TRUE(form->Duplicates().groups.empty()) << "every file is below 1 MB";
    services.messages.clear();
    form->EDDuplicateMinimum.SetText(L"12 apples");
    form->BTNFindDuplicates.PerformClick();
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_FALSE(form->DuplicateSearchRunning());
    Search(L"40 KB");
    EXPECT_EQ(Groups(), (V{L"x1 x3", L"y1 x2", L"small1 x2"}));
    EXPECT_NE(testing_support::ReadWholeFile(form->SettingsPath()).find("MinKB=40"),
              std::string::npos);

    form->BTNFindDuplicates.PerformClick();
    ASSERT_TRUE(form->DuplicateSearchRunning());
    form->BTNFindDuplicates.PerformClick();
    EXPECT_FALSE(form->DuplicateSearchRunning());
    EXPECT_EQ(StatusText(), L"重复文件查找已取消");
    Pump();
    EXPECT_EQ(Groups(), (V{L"x1 x3", L"y1 x2", L"small1 x2"}))
        << "the groups of the last finished search stay";
}

TEST_F(DuplicatesPage, DeletingFollowsTheGroupsAndNeverTakesTheLastCopy) {
    Search();
    services.messages.clear();
    Focus(GroupRow(L"x1"));
    ::SendMessageW(form->DuplicateGrid.Handle(), WM_KEYDOWN, VK_DELETE, 0);
    ASSERT_EQ(services.messages.size(), 1u) << "a group is never deleted whole";
    EXPECT_TRUE(testing_support::PathExists(Path(L"a\\x1")));

    // The Recycle Bin is the shell's: the permanent delete shows the list following it.
    Focus(CopyRow(L"b\\x3"));
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_SHIFT] = 0x80;
    ::SetKeyboardState(keys);
    services.messageAnswers = {IDYES, IDYES};
    form->DuplicateKeyCommand(CopyRow(L"b\\x3"), VK_DELETE);
    keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
    Pump();
    EXPECT_FALSE(testing_support::PathExists(Path(L"b\\x3")));
    EXPECT_EQ(Groups(), (V{L"x1 x2", L"y1 x2"}));

    // x2 goes behind the window's back: x1 is the last copy of X.
    ASSERT_TRUE(::DeleteFileW(Path(L"b\\x2").c_str()));
    services.messages.clear();
    services.messageAnswers = {IDYES, IDYES};
    form->DuplicateKeyCommand(CopyRow(L"a\\x1"), VK_DELETE);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_NE(services.messages[0].text.find(L"仅存的一份"), std::wstring::npos);
    EXPECT_TRUE(testing_support::PathExists(Path(L"a\\x1")));
}

TEST_F(DuplicatesPage, ReplacingWithHardLinksLeavesOneFileWithSeveralNames) {
    Search();
    const std::string x = testing_support::ReadWholeFile(Path(L"a\\x1"));
    const auto rootBefore = static_cast<uint64_t>(form->Model().SizeOf(form->Model().Root()));
    services.messageAnswers = {IDYES};
    Focus(CopyRow(L"b\\x2"));
    form->DuplicateMenuCommand(commands::kReplaceWithLink);
    Pump();
    ASSERT_FALSE(services.messages.empty());
    EXPECT_NE(services.messages[0].text.find(Path(L"a\\x1")), std::wstring::npos)
        << "the confirmation names the file kept";
    const BY_HANDLE_FILE_INFORMATION kept = FileInfo(Path(L"a\\x1")),
                                     linked = FileInfo(Path(L"b\\x2"));
    EXPECT_EQ(linked.nNumberOfLinks, 2u);
    EXPECT_EQ(linked.nFileIndexLow, kept.nFileIndexLow);
    EXPECT_EQ(linked.nFileIndexHigh, kept.nFileIndexHigh);
    EXPECT_EQ(testing_support::ReadWholeFile(Path(L"b\\x2")), x);
    EXPECT_EQ(testing_support::EntriesOf(temp.Path() + L"\\b"), (V{L"small2", L"x2", L"x3", L"z"}))
        << "nothing left beside the copy";
    // x1 and x2 are one file now, a copy of x3.
    EXPECT_EQ(Groups().size(), 2u);
    EXPECT_NE(CopyRow(L"b\\x3"), widgets::kNoRow);
    EXPECT_EQ(static_cast<uint64_t>(form->Model().SizeOf(form->Model().Root())),
              rootBefore - x.size())
        << "the two names are counted once";

    // A group's row links every copy but the first; the group goes.
    services.messageAnswers = {IDYES};
    Focus(GroupRow(L"y1"));
    form->DuplicateMenuCommand(commands::kReplaceWithLink);
    Pump();
    EXPECT_EQ(FileInfo(Path(L"c\\y2")).nNumberOfLinks, 2u);
    EXPECT_EQ(Groups().size(), 1u);

    // A copy changed since the search (its size kept) is refused and left as it was.
    Write(L"b\\x3", std::string(300 * 1024, 'q'));
    services.messages.clear();
    services.messageAnswers = {IDYES};
    Focus(CopyRow(L"b\\x3"));
    form->DuplicateMenuCommand(commands::kReplaceWithLink);
    ASSERT_EQ(services.messages.size(), 2u);
    EXPECT_NE(services.messages[1].text.find(L"已更改"), std::wstring::npos);
    EXPECT_EQ(FileInfo(Path(L"b\\x3")).nNumberOfLinks, 1u);
}

}  // namespace
