// Where every control of the main window sits, at 96 DPI, and how they fill the window.
#include "app/AppInfo.h"
#include "app/FormFont.h"
#include "app/FormSpandle.h"
#include "app/MessageTexts.h"
#include "widgets/ButtonRow.h"
#include "widgets/Dpi.h"

namespace app {
namespace {

using widgets::Bounds;
using widgets::FontSpec;

// Heights are in 96-DPI units; LayoutControls scales them. The main pages, 516 tall at design
// size, sit between the toolbar and the status bar.
constexpr int kToolbarHeight = 68, kStatusHeight = 21, kPanel1Height = 104;
// The run buttons' row sits inside Panel1, which is 104 tall: top 56, bottom 85 before scaling.
// Its left edge lies past the 104-wide scan picture.
constexpr int kRunRowLeft = 118, kRunRowTop = 56, kRunRowHeight = 29;

// This is the labels' common style: the form font, no colour of their own, and false in the third
// field, which Label5 and Label6 set true.
widgets::Label::Style Plain() {
    return {kFormFont, std::nullopt, false};
}

}  // namespace

// The bounds passed here are 96-DPI placeholders; LayoutControls, last, replaces them from the
// real client size. The pages are fetched by TabReport, TabOptions and TabAbout, so the AddPage
// order must match those indices.
void TFormSpandle::CreateControls() {
    CreateToolbar();
    RzPageControlMain.Create(hwnd_, {0, kToolbarHeight, 848, 516}, false);
    RzPageControlMain.AddPage(L"分析结果");
    RzPageControlMain.AddPage(L"选项");
    RzPageControlMain.AddPage(L"关于");
    CreateReportPage(RzPageControlMain.Page(TabReport).Handle());
    CreateOptionsPage(RzPageControlMain.Page(TabOptions).Handle());
    CreateAboutPage(RzPageControlMain.Page(TabAbout).Handle());
    AppStatusBar.Create(hwnd_, {0, kToolbarHeight + 516, 848, kStatusHeight});
    LayoutControls();
}

// The first three buttons share group 1, and 分析 starts pressed; the rest use group 0. Grooved
// spacers separate the sets. labelRight is the right edge of an 82-wide slot after the last
// spacer, passed as the version label's position.
void TFormSpandle::CreateToolbar() {
    RzToolbar1.Create(hwnd_, {0, 0, 848, kToolbarHeight}, 4);
    using widgets::ToolGlyph;
    auto add = [&](widgets::ToolButton& button, const wchar_t* caption, ToolGlyph glyph,
                   int group) { RzToolbar1.AddButton(button, caption, glyph, group, kFormFont); };
    add(TBAnalysis, L"分析(&R)", ToolGlyph::ChartMagnifier, 1);
    add(TBOptions, L"选项(&A)", ToolGlyph::Tools, 1);
    add(TBAbout, L"关于(&A)", ToolGlyph::LetterA, 1);
    RzToolbar1.AddSpacer(widgets::ToolBar::Spacer::Grooved, 8);
    add(BTNHelp, L"帮助(&H)", ToolGlyph::QuestionMark, 0);
    add(BTNUpdate, L"升级(&U)", ToolGlyph::CirclingArrows, 0);
    add(BTNHomePage, L"主页(&H)", ToolGlyph::House, 0);
    RzToolbar1.AddSpacer(widgets::ToolBar::Spacer::Grooved, 25);
    add(TBExit, L"退出(&E)", ToolGlyph::Door, 0);
    RzToolbar1.AddSpacer(widgets::ToolBar::Spacer::Plain, 67);
    const int labelRight = RzToolbar1.NextLeft(82) + 82;
    LabVer.Create(RzToolbar1.Handle(), kVersionText, labelRight, RzToolbar1.Top() + 22,
                  {kFormFont, std::nullopt, true, true});
    TBAnalysis.SetDown(true);

    TBAnalysis.OnClick([this] { TBAnalysisClick(); });
    TBOptions.OnClick([this] { TBOptionsClick(); });
    TBAbout.OnClick([this] { TBAboutClick(); });
    BTNHelp.OnClick([this] { BTNHelpClick(); });
    BTNUpdate.OnClick([this] { BTNUpdateClick(); });
    BTNHomePage.OnClick([this] { BTNHomePageClick(); });
    TBExit.OnClick([this] { TBExitClick(); });
}

// Everything in Panel1 is placed at 96 DPI. The find bar is created at the same top as the inner
// pages; LayoutControls pushes the pages down only while it is visible. The AddPage order must
// match the Tab indices used to fetch each page, for example TabGrid for 网格.
void TFormSpandle::CreateReportPage(HWND page) {
    Panel1.Create(page, L"", {0, 0, 848, kPanel1Height}, &widgets::PanelColour);
    HWND p = Panel1.Handle();
    // The scan picture and the busy animation occupy the same corner of Panel1.
    ImageScan.Create(p, {2, 2, 100, 100}, false, true);
    cxImgScan.Create(p, {0, 0, 104, 104}, true, false);
    cxImgScan.SetText(texts::kBusyAnimation);
    Label3.Create(p, L"路径：", 120, 11, Plain());
    LabCur.Create(p, L"", 165, 10, Plain());
    Label7.Create(p, L"已扫描文件：", 120, 36, Plain());
    Label9.Create(p, L"0", 199, 36, Plain());
    Label8.Create(p, L"扫描时间：", 432, 36, Plain());
    Label10.Create(p, L"0", 497, 36, Plain());
    Label14.Create(p, L"扫描状态：", 632, 36, Plain());
    Label13.Create(p, L"", 697, 35, Plain());
    CreateRunButtons(p);
    Label15.Create(p, L"支持文件夹拖放，您可以把文件夹或磁盘拖入本程序进行分析！", 120, 88,
                   {kFormFont, RGB(0, 0, 128), false});

    // Hidden until Ctrl+F or 查找; shown, it pushes the pages down.
    FindBarPanel.Create(page, {0, kPanel1Height, 848, widgets::FindBar::kHeight}, kFormFont,
                        {[this] { StartFind(); }, [this] { CancelFind(); }});
    RzPageControl1.Create(page, {0, kPanel1Height, 848, 516 - kPanel1Height}, true);
    RzPageControl1.AddPage(L"网格");
    RzPageControl1.AddPage(L"饼图");
    RzPageControl1.AddPage(L"摘要");
    RzPageControl1.AddPage(L"矩形图");
    RzPageControl1.AddPage(L"类型");
    RzPageControl1.AddPage(L"最大文件");
    RzPageControl1.AddPage(L"时间");
    RzPageControl1.AddPage(L"查找结果");
    RzPageControl1.AddPage(L"重复文件");
    CreateGrid(RzPageControl1.Page(TabGrid).Handle());
    PiePage.Create(RzPageControl1.Page(TabPie).Handle());
    SummaryPage.Create(RzPageControl1.Page(TabSummary).Handle());
    CreateTreemapPage(RzPageControl1.Page(TabTreemap).Handle());
    CreateTypePages(RzPageControl1.Page(TabTypes).Handle(),
                    RzPageControl1.Page(TabLargest).Handle());
    CreateAgesPage(RzPageControl1.Page(TabAges).Handle());
    CreateFileList(FoundGrid, RzPageControl1.Page(TabFound).Handle(), L"查找结果表格", foundRows_,
                   foundOwner_);
    CreateDuplicatesPage(RzPageControl1.Page(TabDuplicates).Handle());
}

// The report page's buttons, left to right: analysis first, then the scan files' buttons
// together. Created in this order, so that Tab follows it; one more button is one more entry.
// 取消, shown only while a run lasts, ends the first set: hidden, it leaves no hole inside it.
namespace {

// Each entry drives one run button: the member pointers reach the form's button and its click
// handler. The table's order is creation order, tab order and row order.
struct RunButton {
    widgets::BitButton TFormSpandle::*button;
    const wchar_t* caption;
    widgets::ButtonGlyph glyph;
    // BTNRun and BTNCancel have none, so SetHint is skipped for them.
    const wchar_t* hint;  // none: nullptr
    void (TFormSpandle::*click)();
    // Only 保存结果 sets startsGroup; LayOutButtonRow receives it with each width. shown is false only
    // for 取消.
    bool startsGroup;
    bool shown;
};

const RunButton kRunButtons[] = {
    {&TFormSpandle::RzBtnDirectory, L"选择目录", widgets::ButtonGlyph::OpenFolder,
     L"点击按钮，选择目录", &TFormSpandle::RzBtnDirectoryClick, false, true},
    {&TFormSpandle::BTNAllDrives, L"所有磁盘", widgets::ButtonGlyph::Drives,
     L"分析所有本地硬盘（此电脑）", &TFormSpandle::BTNAllDrivesClick, false, true},
    {&TFormSpandle::BTNRun, L"分析", widgets::ButtonGlyph::Magnifier, nullptr,
     &TFormSpandle::BTNRunClick, false, true},
    {&TFormSpandle::BTNFind, L"查找", widgets::ButtonGlyph::Magnifier,
     L"在分析结果中按名称、大小和修改日期查找 (Ctrl+F)", &TFormSpandle::BTNFindClick, false, true},
    {&TFormSpandle::BTNCancel, L"取消", widgets::ButtonGlyph::Cross, nullptr,
     &TFormSpandle::BTNCancelClick, false, false},
    {&TFormSpandle::BTNSaveScan, L"保存结果", widgets::ButtonGlyph::Diskette,
     L"把分析结果保存到文件，以后打开或比较", &TFormSpandle::BTNSaveScanClick, true, true},
    {&TFormSpandle::BTNOpenScan, L"打开结果", widgets::ButtonGlyph::OpenFolder,
     L"打开保存的分析结果或磁盘映像，不必重新扫描", &TFormSpandle::BTNOpenScanClick, false, true},
    {&TFormSpandle::BTNCompare, L"与保存的结果比较", widgets::ButtonGlyph::Compare,
     L"与同一文件夹保存的分析结果比较，查看哪些变大了", &TFormSpandle::BTNCompareClick, false,
     true},
};

}  // namespace

// Every button starts at left 0 with width 80. LayoutRunButtons, at the end, gives each its
// measured place. The click captures the member pointer by value, so every lambda calls its own
// handler.
void TFormSpandle::CreateRunButtons(HWND p) {
    for (const RunButton& entry : kRunButtons) {
        widgets::BitButton& button = this->*entry.button;
        button.Create(p, entry.caption, entry.glyph, {0, kRunRowTop, 80, kRunRowHeight}, kFormFont,
                      entry.shown);
        if (entry.hint) button.SetHint(entry.hint);
        button.OnClick([this, click = entry.click] { (this->*click)(); });
    }
    LayoutRunButtons();
}

// Every caption fits at the current scale: widths come from the measured captions. A hidden
// button keeps its place, so the row never jumps when a run starts.
void TFormSpandle::LayoutRunButtons() {
    using widgets::Scale;
    // The row is built in kRunButtons order, and shown is never consulted. A hidden 取消 still takes
    // its slot, and places[i] belongs to kRunButtons[i].
    std::vector<widgets::RowButton> row;
    for (const RunButton& entry : kRunButtons)
        row.push_back({(this->*entry.button).ContentWidth(), entry.startsGroup});
    // Only the row's left edge comes from a named constant; the other metrics are fixed units, all
    // scaled.
    const widgets::RowMetrics metrics{Scale(kRunRowLeft), Scale(72), Scale(8), Scale(6), Scale(18)};
    const std::vector<widgets::RowPlace> places = widgets::LayOutButtonRow(row, metrics);
    // All buttons share one top and bottom: 56 and 85 before scaling.
    const int top = Scale(kRunRowTop), bottom = top + Scale(kRunRowHeight);
    for (size_t i = 0; i < places.size(); ++i) {
        (this->*kRunButtons[i].button)
            .SetPixelBounds({places[i].left, top, places[i].left + places[i].width, bottom});
    }
}

// RzURLLabel4 starts empty. The mail label shows kAuthorEmail and links to it with a mailto:
// prefix.
void TFormSpandle::CreateAboutPage(HWND page) {
    Image2.Create(page, icon_, {9, 12, 32, 32});
    Label1.Create(page, kApplicationTitle, 60, 12,
                  {{L"Arial", -16, true}, RGB(15, 113, 32), false});
    Label2.Create(page, kAuthorName, 50, 38, {{L"Arial", -13, true}, RGB(0, 0, 0), false});
    Label5.Create(page, L"主页:", 65, 72, {kFormFont, std::nullopt, true});
    // Both link labels use this font, which differs from the form font.
    const FontSpec link{L"Verdana", -11, false, true};
    RzURLLabel4.Create(page, L"", 72, 71, {link, std::nullopt, false});
    Label6.Create(page, L"邮件:", 65, 93, {kFormFont, std::nullopt, true});
    RzURLLabel1.Create(page, kAuthorEmail, 72, 92, {link, std::nullopt, false});
    RzURLLabel1.SetAddress(std::wstring(L"mailto:") + kAuthorEmail);
}

// All placement here is in pixels from the real client rect. For example, a 1000×700 client at 96
// DPI gives a toolbar 0–68, a status bar 679–700 and the main pages 68–679. Panel1 spans the
// report page's width. Inner pages start at 104, or lower by FindBar::kHeight when the find bar
// shows. Hidden, the find bar gets a zero-height rect.
void TFormSpandle::LayoutControls() {
    using widgets::Scale;
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    const int toolbar = Scale(kToolbarHeight), status = Scale(kStatusHeight);
    RzToolbar1.SetPixelBounds({0, 0, client.right, toolbar});
    AppStatusBar.SetPixelBounds({0, client.bottom - status, client.right, client.bottom});
    RzPageControlMain.SetPixelBounds({0, toolbar, client.right, client.bottom - status});
    RECT page = RzPageControlMain.Page(TabReport).ClientRect();
    Panel1.SetPixelBounds({0, 0, page.right, Scale(kPanel1Height)});
    LayoutRunButtons();
    const int pagesTop =
        Scale(kPanel1Height) + (FindBarPanel.Visible() ? Scale(widgets::FindBar::kHeight) : 0);
    FindBarPanel.SetPixelBounds({0, Scale(kPanel1Height), page.right, pagesTop});
    // RzPageControl1 is placed before its pages' client rects are read, so the grids below fill
    // their new sizes.
    RzPageControl1.SetPixelBounds({0, pagesTop, page.right, page.bottom});
    vts.SetPixelBounds(RzPageControl1.Page(TabGrid).ClientRect());
    ShowTreemapLegend();
    TypesGrid.SetPixelBounds(RzPageControl1.Page(TabTypes).ClientRect());
    LargestGrid.SetPixelBounds(RzPageControl1.Page(TabLargest).ClientRect());
    FoundGrid.SetPixelBounds(RzPageControl1.Page(TabFound).ClientRect());
    LayoutAgesPage();
    LayoutDuplicatesPage();
    PiePage.Layout();
    SummaryPage.Layout();
    // The options page is laid out from the report page's rect, which the main pages share.
    LayoutOptionsPage(page);
}

}  // namespace app
