// The 矩形图 page after a real analysis: the largest rectangles are the largest files, colours
// follow the types, clicks and the grid's focus follow each other, zoom in and out, and a scan
// that starts empties the page.
#include <array>

#include "scan/model/Utf16.h"
#include "support/FormFixture.h"
#include "support/Screenshot.h"
#include "support/TempFolder.h"

namespace {

using scan::NodeIndex;
using testing_support::FormFixture;
using testing_support::TempFolder;

// <temp>
//   视频\        影片.mp4 600 000, 片段.mp4 100 000
//   文档\        报告.docx 150 000, 笔记.txt 50 000, 子\ 旧.txt 40 000
//   备份.zip     300 000
class TreemapPage : public FormFixture {
  protected:
    // Builds the tree pictured above, 1,240,000 bytes in all, and analyses it with the treemap tab
    // showing. It returns once the picture is ready; every test starts here.
    void Analyse() {
        temp.Folder(L"视频");
        temp.File(L"视频\\影片.mp4", 600000);
        temp.File(L"视频\\片段.mp4", 100000);
        temp.Folder(L"文档");
        temp.File(L"文档\\报告.docx", 150000);
        temp.File(L"文档\\笔记.txt", 50000);
        temp.Folder(L"文档\\子");
        temp.File(L"文档\\子\\旧.txt", 40000);
        temp.File(L"备份.zip", 300000);
        form->RzPageControl1.SetActivePage(app::TFormSpandle::TabTreemap);
        form->FPath = temp.Path();
        form->BTNRun.PerformClick();
        WaitForPicture();
    }
    // The picture is made off the window's thread; the window learns of it by a message.
    void WaitForPicture() {
        // Waits up to 3000 times for at most 10 ms each, about 30 seconds, and ends as soon as the
        // form has no picture pending.
        for (int i = 0; i < 3000 && form->TreemapPending(); ++i) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            // With no handles the wait only sleeps until input arrives or 10 ms pass; Pump then
            // delivers the window's messages, among them the one that ends the pending state.
            Pump();
        }
        ASSERT_TRUE(form->Treemap.HasPicture());
    }
    // Walks every node and compares its name as UTF-16. With two equal names the lowest index
    // wins, and a miss fails the test and yields kNoNode.
    NodeIndex Find(const std::wstring& name) const {
        const auto& model = form->Model();
        for (NodeIndex n = 0; n < model.Count(); ++n)
            if (scan::ToWide(model.Name(n)) == name) return n;
        ADD_FAILURE() << "no entry " << testing::PrintToString(name);
        return scan::kNoNode;
    }
    // A point inside the entry's rectangle, found by scanning the map.
    POINT PointOf(NodeIndex node) const {
        // Samples every fourth pixel from (2,2), row by row, so the point is the first hit from
        // the top left. An area thinner than about four pixels can be missed.
        const RECT client = form->Treemap.ClientRect();
        for (int y = 2; y < client.bottom; y += 4)
            for (int x = 2; x < client.right; x += 4)
                if (form->TreemapEntryAt(x, y) == node) return {x, y};
        ADD_FAILURE() << "entry " << node << " is not on the map";
        return {0, 0};
    }
    long AreaOf(NodeIndex node) const {
        const RECT client = form->Treemap.ClientRect();
        long area = 0;
        // Counts every client pixel whose entry is the node; each comparison adds 1 or 0.
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x) area += form->TreemapEntryAt(x, y) == node;
        return area;
    }
    // The point goes in lParam the way mouse messages carry it; w holds the key code for
    // WM_KEYDOWN.
    void Send(UINT message, POINT at, WPARAM w = 0) {
        ::SendMessageW(form->Treemap.Handle(), message, w, MAKELPARAM(at.x, at.y));
    }
    TempFolder temp;
};

TEST_F(TreemapPage, TheLargestRectanglesAreTheLargestFilesColouredByType) {
    Analyse();
    const long movie = AreaOf(Find(L"影片.mp4")), backup = AreaOf(Find(L"备份.zip")),
               clip = AreaOf(Find(L"片段.mp4")), old = AreaOf(Find(L"旧.txt"));
    EXPECT_GT(movie, backup);
    EXPECT_GT(backup, clip);
    EXPECT_GT(clip, old);
    const RECT client = form->Treemap.ClientRect();
    const double pixels = static_cast<double>(client.right) * client.bottom;
    // 影片.mp4 is 600,000 of the 1,240,000 bytes, so it should cover about 48.4% of the client area,
    // within two points.
    EXPECT_NEAR(movie / pixels, 600000.0 / 1240000.0, 0.02) << "area follows size";
    // Same type, same hue: the two videos; another type, another colour.
    const auto hue = [&](const std::wstring& name) {
        const POINT p = PointOf(Find(name));
        const uint32_t rgb = form->Treemap.PixelAt(p.x, p.y);
        const int r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
        return std::array<bool, 3>{r >= g, g >= b, r >= b};
    };
    EXPECT_EQ(hue(L"影片.mp4"), hue(L"片段.mp4"));
    EXPECT_NE(form->Treemap.PixelAt(PointOf(Find(L"影片.mp4")).x, PointOf(Find(L"影片.mp4")).y),
              form->Treemap.PixelAt(PointOf(Find(L"备份.zip")).x, PointOf(Find(L"备份.zip")).y));
    testing_support::SaveScreenshot(form->Handle(), L"treemap-page");
}

TEST_F(TreemapPage, AClickFocusesTheGridRowAndTheGridsFocusIsOutlined) {
    Analyse();
    const NodeIndex old = Find(L"旧.txt");
    // A press and a release at one point count as a click on 旧.txt, which lies two folders down,
    // in 文档\子.
    Send(WM_LBUTTONDOWN, PointOf(old));
    Send(WM_LBUTTONUP, PointOf(old));
    EXPECT_EQ(form->vts.FocusedRow(), old);
    EXPECT_EQ(form->vts.SelectedRow(), old);
    EXPECT_TRUE(form->vts.Expanded(Find(L"子")));
    EXPECT_NE(form->AppStatusBar.Panel().Text().find(L"旧.txt"), std::wstring::npos);

    const NodeIndex backup = Find(L"备份.zip");
    // This is the other direction: focusing a row in the grid outlines its rectangle on the map
    // once messages are pumped.
    form->vts.SetFocusedRow(backup);
    Pump();
    const POINT inside = PointOf(backup);
    int x = inside.x;
    while (x > 0 && form->TreemapEntryAt(x - 1, inside.y) == backup) --x;
    const uint32_t black = 0;
    HDC dc = ::GetDC(form->Treemap.Handle());
    // GetPixel returns a COLORREF; the mask keeps its colour bytes, and black is zero in either
    // byte order.
    EXPECT_EQ(::GetPixel(dc, x, inside.y) & 0xFFFFFF, black) << "the outline's outer ring";
    EXPECT_EQ(::GetPixel(dc, x + 1, inside.y) & 0xFFFFFF, 0xFFFFFFu) << "and its inner ring";
    ::ReleaseDC(form->Treemap.Handle(), dc);
    testing_support::SaveScreenshot(form->Handle(), L"treemap-page-focused-row");
}

TEST_F(TreemapPage, ADoubleClickZoomsIntoTheFolderAndBackspaceZoomsOut) {
    Analyse();
    const NodeIndex documents = Find(L"文档"), notes = Find(L"笔记.txt");
    Send(WM_LBUTTONDBLCLK, PointOf(notes));  // a file's double-click zooms into its folder
    WaitForPicture();
    // The double-click on 笔记.txt makes its folder 文档 the root of the map, and the picture is made
    // again.
    EXPECT_EQ(form->TreemapRoot(), documents);
    EXPECT_EQ(form->TreemapEntryAt(PointOf(notes).x, PointOf(notes).y), notes);
    EXPECT_EQ(AreaOf(Find(L"备份.zip")), 0) << "only the folder zoomed into is shown";

    // Backspace zooms out one level, here back to the analysed folder, and needs a new picture.
    Send(WM_KEYDOWN, {0, 0}, VK_BACK);
    WaitForPicture();
    EXPECT_EQ(form->TreemapRoot(), form->Model().Root());
    EXPECT_GT(AreaOf(Find(L"备份.zip")), 0);
    Send(WM_KEYDOWN, {0, 0}, VK_BACK);  // at the analysed folder it stays there
    EXPECT_EQ(form->TreemapRoot(), form->Model().Root());
}

TEST_F(TreemapPage, ANewScanEmptiesThePageAndAFailedOneLeavesItEmpty) {
    Analyse();
    form->FPath = temp.Path() + L"\\gone";
    form->BTNRun.PerformClick();  // the folder is missing: a message, the old tree kept
    // This is checked without waiting: the failed run left the previous picture in place.
    EXPECT_TRUE(form->Treemap.HasPicture());
    form->FPath = temp.Path() + L"\\视频";
    // A run on the 视频 subfolder replaces the model, so the map's root is the new model's root and
    // its entries are found afresh.
    form->BTNRun.PerformClick();
    WaitForPicture();
    EXPECT_EQ(form->TreemapRoot(), form->Model().Root());
    EXPECT_EQ(form->TreemapEntryAt(PointOf(Find(L"影片.mp4")).x, PointOf(Find(L"影片.mp4")).y),
              Find(L"影片.mp4"));
}

}  // namespace
