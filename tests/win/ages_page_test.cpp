// The 时间 page after a real analysis with set file times and a fixed now: the ages add up to
// the folder, choosing an age lists its largest files and dims the others on the treemap, the
// treemap colours by age with its legend, and 最大文件 shows each file's time.
#include <windows.h>

#include "commands/ContextMenu.h"
#include "scan/model/Utf16.h"
#include "shared/CsvReader.h"
#include "support/Files.h"
#include "support/FormFixture.h"
#include "support/Screenshot.h"
#include "support/TempFolder.h"

namespace {

using scan::NodeIndex;
using testing_support::FormFixture;
using testing_support::TempFolder;

constexpr int64_t kDay = 86400;
// 2026-06-15 13:00 UTC: between 01:00 and 03:00 the same day or the next in every zone, so a
// minute ago is today wherever the test runs.
const int64_t kNow = scan::UnixFromCivil({2026, 6, 15, 13, 0, 0});

// Converts Unix seconds to a FILETIME, which counts 100 ns ticks from 1601; 11644473600 is the
// seconds from 1601 to 1970, so Unix 0 becomes 116444736000000000 ticks. Creation and access times
// are passed as null and stay as they were; only the last write is set.
void SetWriteTime(const std::wstring& path, int64_t unixSeconds) {
    HANDLE file = ::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const uint64_t ticks = static_cast<uint64_t>(unixSeconds + 11644473600LL) * 10000000ULL;
    const FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    EXPECT_TRUE(::SetFileTime(file, nullptr, nullptr, &time));
    ::CloseHandle(file);
}

class AgesPage : public FormFixture {
  protected:
    // The injected clock pins now to kNow, so every age below is measured from that fixed instant
    // and not from the machine's clock.
    void SetUp() override {
        app::FormOptions options;
        options.unixNow = [] { return kNow; };
        CreateForm(std::move(options));
    }
    // Each file lands in a different age: a minute old, three days, three and six years (counted
    // as 365-day years), and one dated 30 days ahead, which the page can only count as 未知. The
    // treemap page is active before the run.
    void Analyse() {
        SetWriteTime(temp.File(L"新.txt", 300000), kNow - 60);
        SetWriteTime(temp.File(L"周报.doc", 100000), kNow - 3 * kDay);
        temp.Folder(L"旧");
        SetWriteTime(temp.File(L"旧\\老.bin", 500000), kNow - 6 * 365 * kDay);
        SetWriteTime(temp.File(L"旧\\三年.bin", 200000), kNow - 3 * 365 * kDay);
        SetWriteTime(temp.File(L"未来.txt", 1000), kNow + 30 * kDay);
        form->RzPageControl1.SetActivePage(app::TFormSpandle::TabTreemap);
        form->FPath = temp.Path();
        form->BTNRun.PerformClick();
        WaitForPageWork();
    }
    TempFolder temp;
};

TEST_F(AgesPage, TheAgesAddUpToTheFolderAndAnAgeListsItsFiles) {
    Analyse();
    form->RzPageControl1.SetActivePage(app::TFormSpandle::TabAges);
    using V = std::vector<std::wstring>;
    EXPECT_EQ(ListColumn(form->AgesGrid, 0), (V{L"今天", L"7 天内", L"30 天内", L"今年内 (365 天)",
                                                L"1–2 年", L"2–5 年", L"5 年以上", L"未知"}));
    // The five sizes add to 1,101,000. 新.txt counts as 今天, 周报.doc as within 7 days, 三年.bin as 2–5
    // 年, 老.bin as 5 年以上, and 未来.txt as 未知.
    EXPECT_EQ(ListColumn(form->AgesGrid, 2),
              (V{L"300,000", L"100,000", L"0", L"0", L"0", L"200,000", L"500,000", L"1,000"}));
    EXPECT_EQ(ListColumn(form->AgesGrid, 6), (V{L"1", L"1", L"0", L"0", L"0", L"1", L"1", L"1"}));
    // 500,000 of 1,101,000 is 0.45413, shown as 45.41%.
    EXPECT_EQ(ListColumn(form->AgesGrid, 4)[6], L"45.41%");
    EXPECT_EQ(form->AgeFilesGrid.VisibleCount(), 0u) << "no age chosen yet";

    // The files are listed only after the focus lands on an age, so the page work is awaited
    // before reading them.
    form->AgesGrid.SetFocusedRow(form->AgesGrid.VisibleRowAt(6));  // 5 年以上
    WaitForPageWork();
    EXPECT_EQ(ListColumn(form->AgeFilesGrid, 0), (V{L"老.bin"}));
    // Column 1 holds the folder that contains the file, not the file's own path.
    EXPECT_EQ(ListColumn(form->AgeFilesGrid, 1), (V{temp.Path() + L"\\旧"}));
    EXPECT_FALSE(ListColumn(form->AgeFilesGrid, 6)[0].empty()) << "its 修改时间";
    testing_support::SaveScreenshot(form->Handle(), L"ages-page");

    // The chosen age's files act as the largest files do: Enter leads to the grid's row.
    form->AgeFilesGrid.SetFocusedRow(form->AgeFilesGrid.VisibleRowAt(0));
    ::SendMessageW(form->AgeFilesGrid.Handle(), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(form->vts.FocusedRow(), NodeNamed(L"老.bin"));
    EXPECT_EQ(form->RzPageControl1.ActivePage(), app::TFormSpandle::TabGrid);
}

TEST_F(AgesPage, TheTreemapColoursByAgeWithItsLegendAndDimsTheOtherAges) {
    Analyse();
    const NodeIndex fresh = NodeNamed(L"新.txt"), old = NodeNamed(L"老.bin");
    // The colour by type is kept so the switch to colouring by age can be shown to change it.
    const uint32_t byType = TreemapColourOf(fresh);
    EXPECT_FALSE(form->TreemapLegend.Visible()) << "by type, as it always looked";
    form->ColourTreemapBy(views::TreemapColouring::ByAge);
    WaitForPageWork();
    EXPECT_TRUE(form->TreemapLegend.Visible());
    EXPECT_EQ(form->TreemapLegend.Entries().size(), 8u);
    const uint32_t fresh1 = TreemapColourOf(fresh), old1 = TreemapColourOf(old);
    EXPECT_NE(fresh1, byType);
    // This sums the three channels. For example, 0x80C0FF gives 128 + 192 + 255 = 575, so a higher
    // sum means a lighter colour.
    const auto lightness = [](uint32_t rgb) {
        return (rgb >> 16) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF);
    };
    EXPECT_GT(fresh1 & 0xFF, fresh1 >> 16) << "blue";
    EXPECT_GT(lightness(fresh1), lightness(old1)) << "recent is lighter than old";
    testing_support::SaveScreenshot(form->Handle(), L"treemap-by-age");

    form->AgesGrid.SetFocusedRow(form->AgesGrid.VisibleRowAt(0));  // 今天
    WaitForPageWork();
    // Choosing 今天 leaves that age's colour as it was; only the files of other ages change.
    EXPECT_EQ(TreemapColourOf(fresh), fresh1);
    EXPECT_NE(TreemapColourOf(old), old1) << "the other ages fade";

    form->ColourTreemapBy(views::TreemapColouring::ByType);
    WaitForPageWork();
    EXPECT_FALSE(form->TreemapLegend.Visible());
}

TEST_F(AgesPage, TheLargestFilesShowAndExportTheirTimes) {
    Analyse();
    const NodeIndex fresh = NodeNamed(L"新.txt");
    const std::wstring expected =
        platform::RegionalTime().WindowText(form->Model().LastWrite(fresh));
    ASSERT_FALSE(expected.empty());
    form->RzPageControl1.SetActivePage(app::TFormSpandle::TabLargest);
    // Sorting newest first puts 未来.txt, dated ahead of now, at the top, and 新.txt second.
    form->LargestGrid.SetSort({static_cast<scan::GridColumn>(6), false});  // 修改时间, newest first
    using V = std::vector<std::wstring>;
    EXPECT_EQ(ListColumn(form->LargestGrid, 0),
              (V{L"未来.txt", L"新.txt", L"周报.doc", L"三年.bin", L"老.bin"}));
    EXPECT_EQ(ListColumn(form->LargestGrid, 6)[1], expected);

    const std::wstring csv = temp.Path() + L"\\largest.csv";
    // The queued answer stands in for the path the save dialog would return.
    services.saveAnswers = {csv};
    form->ListMenuCommand(form->LargestGrid, commands::kCsv1);
    const auto records = testing_support::ReadCsv(testing_support::ReadWholeFile(csv));
    // Six records: one header row, then the five files.
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[0].back(), "修改时间");
    // The export keeps the grid's sort, so record 2 is 新.txt. Its time is written as the grid
    // shows it, in UTF-8.
    EXPECT_EQ(records[2].back(), testing_support::Utf8(expected));
}

}  // namespace
