// The main window as the user first meets it: layout, start state, pages, help, closing.
#include <stdexcept>

#include "app/AppInfo.h"
#include "platform/AppError.h"
#include "support/FormFixture.h"
#include "widgets/Dpi.h"

namespace {

using testing_support::FormFixture;

// Test fixture that adds nothing to FormFixture: each test gets a freshly made form plus the
// fixture's services, whose recorded messages, shell calls and queued answers the tests read and
// set.
class MainWindow : public FormFixture {};

// Checks the state right after creation: report page with its grid tab, the analysis button down,
// Run enabled, Cancel hidden, both counters at "0", and no message box raised on the way.
TEST_F(MainWindow, OpensWithTheStartStateOfTheReportPage) {
    EXPECT_EQ(TextOf(form->Handle()), L"KestrumSpandle [Velmora]");
    EXPECT_EQ(form->RzPageControlMain.ActivePage(), app::TFormSpandle::TabReport);
    EXPECT_EQ(form->RzPageControl1.ActivePage(), app::TFormSpandle::TabGrid);
    EXPECT_TRUE(form->TBAnalysis.Down());
    EXPECT_FALSE(form->TBOptions.Down());
    EXPECT_TRUE(form->BTNRun.Enabled());
    EXPECT_FALSE(form->BTNCancel.Visible());
    EXPECT_TRUE(form->ImageScan.Visible());
    EXPECT_FALSE(form->cxImgScan.Visible());
    EXPECT_EQ(form->Label9.Text(), L"0");
    EXPECT_EQ(form->Label10.Text(), L"0");
    EXPECT_EQ(form->Label13.Text(), L"");
    EXPECT_EQ(form->LabCur.Text(), L"");
    EXPECT_EQ(form->AppStatusBar.Panel().Text(), L"");
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(MainWindow, HasTheSizeAndPlacesOfItsLayout) {
    // Every pixel value below holds only at 96 DPI, so at any other DPI the test is skipped rather
    // than failed.
    if (widgets::Dpi() != 96) GTEST_SKIP() << "positions are checked at 96 DPI";
    RECT client{};
    ::GetClientRect(form->Handle(), &client);
    // 848 by 605 splits into a toolbar of 68, a page control of 516 (68 to 584) and a status bar
    // of 21 (584 to 605), as the rectangles below repeat.
    EXPECT_EQ(client.right, 848);
    EXPECT_EQ(client.bottom, 605);
    // Each entry pairs a control's handle with its expected left, top, right and bottom as PlaceOf
    // reports them.
    const struct {
        HWND window;
        RECT place;
    } expected[] = {
        {form->RzToolbar1.Handle(), {0, 0, 848, 68}},
        {form->RzPageControlMain.Handle(), {0, 68, 848, 584}},
        {form->AppStatusBar.Handle(), {0, 584, 848, 605}},
        {form->TBAnalysis.Handle(), {4, 4, 84, 64}},
        {form->BTNHelp.Handle(), {252, 4, 332, 64}},
        {form->TBExit.Handle(), {517, 4, 597, 64}},
        {form->Panel1.Handle(), {0, 0, 848, 104}},
        {form->ImageScan.Handle(), {2, 2, 102, 102}},
        {form->cxImgScan.Handle(), {0, 0, 104, 104}},
        {form->Image2.Handle(), {9, 12, 41, 44}},
    };
    for (const auto& e : expected) {
        const RECT r = PlaceOf(e.window);
        // The control's own text goes into each failure message, so a mismatch names the control.
        EXPECT_EQ(r.left, e.place.left) << TextOf(e.window);
        EXPECT_EQ(r.top, e.place.top) << TextOf(e.window);
        EXPECT_EQ(r.right, e.place.right) << TextOf(e.window);
        EXPECT_EQ(r.bottom, e.place.bottom) << TextOf(e.window);
    }
    // These labels are checked by their top-left corner only; their right and bottom edges are not
    // compared.
    const struct {
        HWND window;
        int left, top;
    } labels[] = {{form->Label3.Handle(), 120, 11},  {form->LabCur.Handle(), 165, 10},
                  {form->Label9.Handle(), 199, 36},  {form->Label10.Handle(), 497, 36},
                  {form->Label13.Handle(), 697, 35}, {form->Label15.Handle(), 120, 88},
                  {form->Label1.Handle(), 60, 12},   {form->RzURLLabel4.Handle(), 72, 71}};
    for (const auto& l : labels) {
        EXPECT_EQ(PlaceOf(l.window).left, l.left) << TextOf(l.window);
        EXPECT_EQ(PlaceOf(l.window).top, l.top) << TextOf(l.window);
    }
    // Label5 and LabVer are pinned by their right edge instead of their left.
    EXPECT_EQ(PlaceOf(form->Label5.Handle()).right, 65);  // right-aligned at 65
    EXPECT_EQ(PlaceOf(form->LabVer.Handle()).right, 746);
}

// Reading each caption back through the control's window handle makes the test fail if a caption
// is not that window's text; "(&X)" marks the accelerator letter.
TEST_F(MainWindow, EveryCaptionIsTheWindowTextOfARealControl) {
    const struct {
        HWND window;
        const wchar_t* text;
    } captions[] = {
        {form->TBAnalysis.Handle(), L"分析(&R)"},
        {form->TBOptions.Handle(), L"选项(&A)"},
        {form->TBAbout.Handle(), L"关于(&A)"},
        {form->BTNHelp.Handle(), L"帮助(&H)"},
        {form->BTNUpdate.Handle(), L"升级(&U)"},
        {form->BTNHomePage.Handle(), L"主页(&H)"},
        {form->TBExit.Handle(), L"退出(&E)"},
        {form->LabVer.Handle(), L"版本 " SPANDLE_VERSION_TEXT},
        {form->Label3.Handle(), L"路径："},
        {form->Label7.Handle(), L"已扫描文件："},
        {form->Label8.Handle(), L"扫描时间："},
        {form->Label14.Handle(), L"扫描状态："},
        {form->RzBtnDirectory.Handle(), L"选择目录"},
        {form->BTNAllDrives.Handle(), L"所有磁盘"},
        {form->BTNRun.Handle(), L"分析"},
        {form->BTNCancel.Handle(), L"取消"},
        {form->Label15.Handle(), L"支持文件夹拖放，您可以把文件夹或磁盘拖入本程序进行分析！"},
        {form->Label1.Handle(), L"KestrumSpandle"},
        {form->Label2.Handle(), L"Velmora"},
        {form->Label5.Handle(), L"主页:"},
        {form->Label6.Handle(), L"邮件:"},
        {form->RzURLLabel4.Handle(), app::kHomeUrl},
        {form->RzURLLabel1.Handle(), app::kAuthorEmail},
        {form->RzPageControlMain.Page(0).Handle(), L"分析结果"},
        {form->RzPageControlMain.Page(1).Handle(), L"选项"},
        {form->RzPageControlMain.Page(2).Handle(), L"关于"},
        {form->RzPageControl1.Page(0).Handle(), L"网格"},
        {form->RzPageControl1.Page(1).Handle(), L"饼图"},
        {form->RzPageControl1.Page(2).Handle(), L"摘要"},
        // The grids' names, one each: tests and screen readers tell them apart by these.
        {form->vts.Handle(), L"结果表格"},
        {form->TypesGrid.Handle(), L"类型表格"},
        {form->LargestGrid.Handle(), L"最大文件表格"},
    };
    for (const auto& c : captions) EXPECT_EQ(TextOf(c.window), c.text);
}

// Pressing one toolbar button raises whichever was down before, and only the active page stays
// visible; both PerformClick and a raw BM_CLICK must take that path.
TEST_F(MainWindow, ToolbarSwitchesPagesWithAnExclusiveGroup) {
    form->TBOptions.PerformClick();
    EXPECT_EQ(form->RzPageControlMain.ActivePage(), app::TFormSpandle::TabOptions);
    EXPECT_TRUE(form->TBOptions.Down());
    EXPECT_FALSE(form->TBAnalysis.Down());
    EXPECT_TRUE(form->RzPageControlMain.Page(1).Visible());
    EXPECT_FALSE(form->RzPageControlMain.Page(0).Visible());

    ::SendMessageW(form->TBAbout.Handle(), BM_CLICK, 0, 0);  // as automation presses it
    EXPECT_EQ(form->RzPageControlMain.ActivePage(), app::TFormSpandle::TabAbout);
    EXPECT_TRUE(form->TBAbout.Down());
    EXPECT_FALSE(form->TBOptions.Down());

    form->TBAnalysis.PerformClick();
    EXPECT_EQ(form->RzPageControlMain.ActivePage(), app::TFormSpandle::TabReport);
    EXPECT_TRUE(form->TBAnalysis.Down());
    EXPECT_FALSE(form->TBAbout.Down());
}

// The inner tabs are child windows of class "KsTabButton", found by caption; a left press and
// release at (5, 5) inside the button acts as a mouse click.
TEST_F(MainWindow, InnerTabsSwitchPagesWhenClicked) {
    HWND tabs = form->RzPageControl1.Handle();
    HWND pieTab = ::FindWindowExW(tabs, nullptr, L"KsTabButton", L"饼图");
    // The test stops here if the tab window is missing, since the messages below would go to a
    // null handle.
    ASSERT_NE(pieTab, nullptr);
    ::SendMessageW(pieTab, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::SendMessageW(pieTab, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(form->RzPageControl1.ActivePage(), app::TFormSpandle::TabPie);
}

TEST_F(MainWindow, AltLettersPressTheFirstButtonWithThatAccelerator) {
    // HandleAccelerator returns whether some button took the letter; when two captions share a
    // letter, the first in order wins, so A opens the options page rather than the about page.
    EXPECT_TRUE(form->HandleAccelerator(L'A'));  // 选项(&A) comes before 关于(&A)
    EXPECT_EQ(form->RzPageControlMain.ActivePage(), app::TFormSpandle::TabOptions);
    EXPECT_TRUE(form->HandleAccelerator(L'R'));
    EXPECT_EQ(form->RzPageControlMain.ActivePage(), app::TFormSpandle::TabReport);
    // H presses help rather than home page, which is seen from the single shell call using the
    // verb "open", where the web buttons use an empty verb.
    EXPECT_TRUE(form->HandleAccelerator(L'H'));  // 帮助(&H) comes before 主页(&H)
    ASSERT_EQ(services.shellCalls.size(), 1u);
    EXPECT_EQ(services.shellCalls[0].verb, L"open");
    // No caption carries Q, so nothing is pressed and false comes back.
    EXPECT_FALSE(form->HandleAccelerator(L'Q'));
}

TEST_F(MainWindow, HelpOpensTheHelpFileBesideTheExecutableWithoutAMessage) {
    wchar_t exe[MAX_PATH];
    ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring expected(exe);
    // Keeps the executable's folder with its trailing backslash: for C:\app\spandle.exe,
    // find_last_of gives the last backslash, +1 keeps it, and the result is
    // C:\app\SpandleHelp.chm.
    expected = expected.substr(0, expected.find_last_of(L'\\') + 1) + L"SpandleHelp.chm";
    form->BTNHelp.PerformClick();
    ASSERT_EQ(services.shellCalls.size(), 1u);
    const auto& call = services.shellCalls[0];
    // Help is opened owned by the form with the "open" verb, unlike the web links, which pass no
    // owner and an empty verb.
    EXPECT_EQ(call.owner, form->Handle());
    EXPECT_EQ(call.verb, L"open");
    EXPECT_EQ(call.file, expected);
    EXPECT_EQ(call.show, SW_SHOWNORMAL);
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(MainWindow, WebButtonsAndLinksUseTheShellsDefaultAction) {
    form->BTNUpdate.PerformClick();
    form->BTNHomePage.PerformClick();
    ::SendMessageW(form->RzURLLabel4.Handle(), BM_CLICK, 0, 0);
    ::SendMessageW(form->RzURLLabel1.Handle(), BM_CLICK, 0, 0);
    // The four calls come in click order: update page, home page from the button, home page from
    // the link label, then the author's address behind "mailto:".
    ASSERT_EQ(services.shellCalls.size(), 4u);
    const std::wstring files[] = {app::kUpdateUrl, app::kHomeUrl, app::kHomeUrl,
                                  std::wstring(L"mailto:") + app::kAuthorEmail};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(services.shellCalls[i].owner, nullptr);
        EXPECT_EQ(services.shellCalls[i].verb, L"");
        EXPECT_EQ(services.shellCalls[i].file, files[i]);
        EXPECT_EQ(services.shellCalls[i].show, SW_SHOWNORMAL);
    }
    // The home link's address is the form's FHomeUrl.
    EXPECT_EQ(form->RzURLLabel4.Address(), form->FHomeUrl);
}

// ReportException shows what() decoded as UTF-8, so both ASCII and Chinese narrow text come out as
// written.
TEST_F(MainWindow, AnErrorsNarrowTextIsShownAsUtf8) {
    const struct {
        const char* what;
        const wchar_t* shown;
    } cases[] = {
        {"bad allocation", L"bad allocation"},
        {"无法写入 D:\\数据\\报告.csv", L"无法写入 D:\\数据\\报告.csv"},
        {"\xC3\x28 cut", L"\xFFFD( cut"},  // a broken sequence, not two Latin-1 letters
    };
    for (const auto& c : cases) {
        app::ReportException(form->Handle(), std::runtime_error(c.what));
        // Checked before back(), which would be undefined on an empty vector.
        ASSERT_FALSE(services.messages.empty());
        EXPECT_EQ(services.messages.back().text, c.shown) << c.what;
        EXPECT_EQ(services.messages.back().type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    }
}

// A second fixture, identical to MainWindow, that groups the closing tests under their own name.
class CloseQuery : public FormFixture {};

TEST_F(CloseQuery, AsksWithTheApplicationTitleAndStaysOnNo) {
    // messageAnswers queues the replies the fake message box gives; IDNO must keep the window open
    // and visible.
    services.messageAnswers = {IDNO};
    ::SendMessageW(form->Handle(), WM_CLOSE, 0, 0);  // the caption's close button, Alt+F4
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, L"您确认要退出磁盘空间分析软件?");
    EXPECT_EQ(services.messages[0].caption, L"KestrumSpandle");
    EXPECT_EQ(services.messages[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(services.messages[0].owner, form->Handle());
    EXPECT_FALSE(form->Closed());
    EXPECT_TRUE(::IsWindowVisible(form->Handle()));
}

TEST_F(CloseQuery, EveryWayOfClosingClosesOnYes) {
    // Three ways to close: the Exit button, the system menu's close command, and WM_CLOSE.
    for (int way = 0; way < 3; ++way) {
        // The previous way closed the form, so every way after the first starts from a new one
        // made with default options.
        if (way > 0) CreateForm({});
        // Clearing the messages lets each way be held to exactly one question.
        services.messages.clear();
        services.messageAnswers = {IDYES};
        if (way == 0) form->TBExit.PerformClick();
        if (way == 1) ::SendMessageW(form->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
        if (way == 2) ::SendMessageW(form->Handle(), WM_CLOSE, 0, 0);
        EXPECT_EQ(services.messages.size(), 1u) << way;
        EXPECT_TRUE(form->Closed()) << way;
    }
}

TEST_F(CloseQuery, LoggingOffAsksTheSameQuestion) {
    services.messageAnswers = {IDNO};
    // Answering No makes WM_QUERYENDSESSION return FALSE, refusing the session's end; Yes returns
    // TRUE, and each query asks once, so two messages in total.
    EXPECT_EQ(::SendMessageW(form->Handle(), WM_QUERYENDSESSION, 0, 0), FALSE);
    services.messageAnswers = {IDYES};
    EXPECT_EQ(::SendMessageW(form->Handle(), WM_QUERYENDSESSION, 0, 0), TRUE);
    EXPECT_EQ(services.messages.size(), 2u);
}

// Builds its own services and form without the fixture, so a step can be made to fail during
// construction.
TEST(FormCreate, AFailingStepIsReportedAndTheWindowStillOpens) {
    testing_support::FakeServices services;
    app::FormOptions options;
    options.quitOnClose = false;
    // onCreateStep is called at each creation step; throwing at step 3 must be shown as an error
    // message while the window still opens.
    options.onCreateStep = [](int step) {
        if (step == 3) throw platform::AppError(L"Unable to write to C:\\Spandle.ini");
    };
    app::TFormSpandle form(std::move(options));
    form.Show(SW_SHOWNORMAL);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].text, L"Unable to write to C:\\Spandle.ini");
    EXPECT_EQ(services.messages[0].caption, L"KestrumSpandle");
    EXPECT_EQ(services.messages[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_TRUE(::IsWindowVisible(form.Handle()));
    // Both fields stay empty because the steps after step 3 never ran, though the message was
    // still titled "KestrumSpandle".
    EXPECT_TRUE(form.FHomeUrl.empty());  // the steps after the failing one were skipped
    EXPECT_TRUE(form.FMsgTitle.empty());
}

}  // namespace
