// The 类型 and 最大文件 pages after a real analysis: types that add up to the folder, the
// largest files largest first, a largest file leading to its grid row, a chosen type dimming
// the others on the treemap.
#include <algorithm>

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

class TypePages : public FormFixture {
  protected:
    // Builds 855,000 bytes: 600,000 in three jpg files spelt in two cases, one 250,000-byte docx,
    // a 5,000-byte file with no extension and an empty txt. It then analyses the folder and waits
    // for the pages' work.
    void Analyse() {
        temp.Folder(L"照片");
        temp.File(L"照片\\a.JPG", 300000);
        temp.File(L"照片\\b.jpg", 200000);
        temp.Folder(L"照片.旧");  // a folder's dot makes no type
        temp.File(L"照片.旧\\c.jpg", 100000);
        temp.File(L"报告.docx", 250000);
        temp.File(L"说明", 5000);
        temp.File(L"空.txt", 0);
        form->RzPageControl1.SetActivePage(app::TFormSpandle::TabTreemap);
        form->FPath = temp.Path();
        form->BTNRun.PerformClick();
        WaitForPageWork();
    }
    TempFolder temp;
};

TEST_F(TypePages, TypesAddUpToTheFolderLargestFirst) {
    Analyse();
    form->RzPageControl1.SetActivePage(app::TFormSpandle::TabTypes);
    using V = std::vector<std::wstring>;
    // a.JPG, b.jpg and c.jpg fall under one .jpg row, so the extension is matched without regard
    // to case, and rows run largest first.
    EXPECT_EQ(ListColumn(form->TypesGrid, 0), (V{L".jpg", L".docx", L"(无扩展名)", L".txt"}));
    EXPECT_EQ(ListColumn(form->TypesGrid, 3), (V{L"600,000", L"250,000", L"5,000", L"0"}));
    EXPECT_EQ(ListColumn(form->TypesGrid, 6), (V{L"3", L"1", L"1", L"1"}));
    // These are shares of the 855,000 bytes, rounded to two places: 600,000 gives 70.18% and 5,000
    // gives 0.58%.
    EXPECT_EQ(ListColumn(form->TypesGrid, 5), (V{L"70.18%", L"29.24%", L"0.58%", L"0.00%"}));
    testing_support::SaveScreenshot(form->Handle(), L"types-page");
    // A header click sorts by that column; the same header again turns the order round.
    form->TypesHeaderClick(0);
    // By name ascending, the no-extension row leads, as '(' comes before '.'.
    EXPECT_EQ(ListColumn(form->TypesGrid, 0), (V{L"(无扩展名)", L".docx", L".jpg", L".txt"}));
    form->TypesHeaderClick(0);
    EXPECT_EQ(ListColumn(form->TypesGrid, 0), (V{L".txt", L".jpg", L".docx", L"(无扩展名)"}));
}

TEST_F(TypePages, TheLargestFilesLeadToTheirGridRows) {
    Analyse();
    form->RzPageControl1.SetActivePage(app::TFormSpandle::TabLargest);
    using V = std::vector<std::wstring>;
    // Files are listed largest first down to the empty file, which is listed too; the folder
    // column of c.jpg holds its full path.
    EXPECT_EQ(ListColumn(form->LargestGrid, 0),
              (V{L"a.JPG", L"报告.docx", L"b.jpg", L"c.jpg", L"说明", L"空.txt"}));
    EXPECT_EQ(ListColumn(form->LargestGrid, 1)[3], temp.Path() + L"\\照片.旧");
    testing_support::SaveScreenshot(form->Handle(), L"largest-files-page");
    // The third row is b.jpg; Enter on it switches to the grid tab, opens 照片 and focuses the
    // file's row.
    const widgets::RowId third = form->LargestGrid.VisibleRowAt(2);
    form->LargestGrid.SetFocusedRow(third);
    ::SendMessageW(form->LargestGrid.Handle(), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(form->vts.FocusedRow(), NodeNamed(L"b.jpg"));
    EXPECT_TRUE(form->vts.Expanded(NodeNamed(L"照片")));
    EXPECT_EQ(form->RzPageControl1.ActivePage(), app::TFormSpandle::TabGrid);
}

TEST_F(TypePages, ChoosingATypeDimsTheOthersOnTheTreemap) {
    Analyse();
    // Samples the map the way PointOf does in the treemap tests and returns the colour of the
    // first hit.
    const auto colourAt = [&](NodeIndex node) {
        const RECT client = form->Treemap.ClientRect();
        for (int y = 2; y < client.bottom; y += 4)
            for (int x = 2; x < client.right; x += 4)
                if (form->TreemapEntryAt(x, y) == node) return form->Treemap.PixelAt(x, y);
        ADD_FAILURE() << "not on the map";
        return 0u;
    };
    // Takes the strongest channel minus the weakest. Dimmed moves each channel three quarters of
    // the way to 0xE0, which cuts this to about a quarter, under the half the check below asks
    // for.
    const auto grey = [](uint32_t rgb) {  // how far the colour is from a grey
        const int r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
        return std::max({r, g, b}) - std::min({r, g, b});
    };
    const NodeIndex docx = NodeNamed(L"报告.docx"), jpg = NodeNamed(L"a.JPG");
    const uint32_t docxBefore = colourAt(docx), jpgBefore = colourAt(jpg);
    // Choosing the largest type should keep the jpg colours and fade 报告.docx.
    form->TypesGrid.SetFocusedRow(form->TypesGrid.VisibleRowAt(0));  // .jpg
    WaitForPageWork();
    EXPECT_EQ(colourAt(jpg), jpgBefore);
    EXPECT_LT(grey(colourAt(docx)), grey(docxBefore) / 2) << "the other types fade";
    testing_support::SaveScreenshot(form->Handle(), L"treemap-type-chosen");
}

// The lists' 导出 items write the list as shown, not the tree: its columns, its order.
TEST_F(TypePages, EachListExportsItselfAsShown) {
    Analyse();
    const std::wstring largest = temp.Path() + L"\\largest.csv",
                       types = temp.Path() + L"\\types.txt";
    // The two save dialogs get these paths in turn: the first export writes largest.csv, the
    // second types.txt.
    services.saveAnswers = {largest, types};
    form->ListMenuCommand(form->LargestGrid, commands::kCsv1);
    const auto records = testing_support::ReadCsv(testing_support::ReadWholeFile(largest));
    // A header and the six files.
    ASSERT_EQ(records.size(), 7u);
    EXPECT_EQ(records[0], (testing_support::CsvRecord{"名称", "文件夹", "大小(字节)", "大小",
                                                      "百分比", "类型", "修改时间"}));
    EXPECT_EQ(records[1][0], "a.JPG");
    // Sizes are written as shown, with separators, not as raw numbers.
    EXPECT_EQ(records[1][2], "300,000");
    // Row 4 is c.jpg, whose folder is 照片.旧, written in UTF-8.
    EXPECT_EQ(records[4][1], testing_support::Utf8(temp.Path() + L"\\照片.旧"));
    EXPECT_EQ(records[6][0], "空.txt");

    form->TypesHeaderClick(0);  // by extension, as the user sorted it
    form->ListMenuCommand(form->TypesGrid, commands::kText1);
    const std::string text = testing_support::ReadWholeFile(types);
    // This is a UTF-8 byte-order mark of three bytes, then the header 扩展名 at three bytes a
    // character, then a tab between columns.
    EXPECT_EQ(text.substr(0, 3 + 9 + 1), "\xEF\xBB\xBF扩展名\t");
    // The rows follow the sort by extension made above.
    EXPECT_LT(text.find("(无扩展名)"), text.find(".docx"));
    EXPECT_LT(text.find(".docx"), text.find(".jpg\t"));
    EXPECT_EQ(services.saveRequests.size(), 2u);
}

}  // namespace
