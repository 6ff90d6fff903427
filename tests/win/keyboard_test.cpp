// The window from the keyboard, through real key presses: Tab and Shift+Tab in reading order,
// Space and Enter on buttons, check boxes and links, arrows in the radio group and the tabs,
// the grid's own keys, Alt+letter, and the focus rectangles as they look.
#include <utility>
#include <vector>

#include "app/AppInfo.h"
#include "support/FormFixture.h"
#include "support/Screenshot.h"
#include "support/TempFolder.h"

namespace {

using testing_support::FormFixture;
using testing_support::SaveScreenshot;
using testing_support::ScreenPixels;
using testing_support::TempFolder;

class Keyboard : public FormFixture {
  protected:
    void SetUp() override {
        FormFixture::SetUp();
        ::SetForegroundWindow(form->Handle());
        Pump();
        menusOpened_ = 0;
        menuTimer_ = ::SetTimer(nullptr, 0, 20, &CloseMenu);
    }

    void TearDown() override {
        ::KillTimer(nullptr, menuTimer_);
        FormFixture::TearDown();
    }

    // A thread timer runs inside a menu's own message loop: it counts the menu and ends it.
    static void CALLBACK CloseMenu(HWND, UINT, UINT_PTR, DWORD) {
        HWND menu = ::FindWindowW(MAKEINTATOM(0x8000), nullptr);
        if (!menu || !::IsWindowVisible(menu)) return;
        ++menusOpened_;
        ::EndMenu();
    }

    // The key pressed and released as the keyboard sends it, with a modifier held around it.
    void Press(WORD key, WORD modifier = 0) {
        std::vector<INPUT> inputs;
        auto add = [&inputs](WORD vk, DWORD flags) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = vk;
            input.ki.dwFlags = flags;
            inputs.push_back(input);
        };
        if (modifier) add(modifier, 0);
        add(key, 0);
        add(key, KEYEVENTF_KEYUP);
        if (modifier) add(modifier, KEYEVENTF_KEYUP);
        ASSERT_EQ(::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)),
                  inputs.size());
        Pump();
    }

    // Where the focus lands on each of `count` presses of Tab (Shift+Tab when backwards).
    std::vector<HWND> TabWalk(size_t count, bool backwards = false) {
        std::vector<HWND> visited;
        for (size_t i = 0; i < count; ++i) {
            Press(VK_TAB, backwards ? VK_SHIFT : 0);
            visited.push_back(::GetFocus());
        }
        return visited;
    }

    // The popup menus that opened since the last call; each is closed as soon as it shows.
    static int MenusOpened() { return std::exchange(menusOpened_, 0); }

    HWND InnerTab(const wchar_t* caption) const {
        return ::FindWindowExW(form->RzPageControl1.Handle(), nullptr, L"KsTabButton", caption);
    }

    std::vector<HWND> Toolbar() const {
        return {form->TBAnalysis.Handle(), form->TBOptions.Handle(), form->TBAbout.Handle(),
                form->BTNHelp.Handle(),    form->BTNUpdate.Handle(), form->BTNHomePage.Handle(),
                form->TBExit.Handle()};
    }

    static inline int menusOpened_ = 0;
    UINT_PTR menuTimer_ = 0;

    static std::vector<HWND> Joined(std::vector<HWND> first, const std::vector<HWND>& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    }
};

TEST_F(Keyboard, TabGoesThroughTheReportPageInReadingOrderAndShiftTabBack) {
    const std::vector<HWND> order =
        Joined(Toolbar(),
               {form->RzBtnDirectory.Handle(), form->BTNAllDrives.Handle(), form->BTNRun.Handle(),
                form->BTNFind.Handle(), form->BTNSaveScan.Handle(), form->BTNOpenScan.Handle(),
                form->BTNCompare.Handle(), InnerTab(L"网格"), form->vts.Handle()});
    EXPECT_EQ(TabWalk(order.size()), order);
    EXPECT_EQ(TabWalk(1), std::vector<HWND>{order.front()});  // round again

    // From the first control, Shift+Tab goes round to the last and back through them all.
    const std::vector<HWND> back(order.rbegin(), order.rend());
    EXPECT_EQ(TabWalk(back.size(), true), back);
}

TEST_F(Keyboard, TabPassesOverDisabledAndHiddenControlsAndReachesShownOnes) {
    // The busy state of a run: Run disabled, Cancel shown.
    form->BTNCancel.SetVisible(true);
    form->BTNRun.SetEnabled(false);
    ::SetFocus(form->BTNAllDrives.Handle());
    EXPECT_EQ(TabWalk(2), (std::vector<HWND>{form->BTNFind.Handle(), form->BTNCancel.Handle()}));
}

TEST_F(Keyboard, TabFindsTheFirstControlWhenNothingHasTheFocus) {
    ::SetFocus(nullptr);  // as after a focused control was disabled behind our back
    EXPECT_EQ(TabWalk(1), std::vector<HWND>{form->TBAnalysis.Handle()});
}

TEST_F(Keyboard, TheOptionsPageTakesItsBoxesButtonsAndOneRadioButtonInOrder) {
    Press('A', VK_MENU);  // 选项(&A)
    ASSERT_EQ(form->RzPageControlMain.ActivePage(), app::TFormSpandle::TabOptions);
    ::SetFocus(form->TBExit.Handle());
    const std::vector<HWND> order = {form->CBAuto.Handle(),
                                     form->CBOnDisk.Handle(),
                                     form->CBLive.Handle(),
                                     form->CB1.Handle(),
                                     form->CB2.Handle(),
                                     form->CB3.Handle(),
                                     form->CB4.Handle(),
                                     form->CB5.Handle(),
                                     form->CB6.Handle(),
                                     form->CB7.Handle(),
                                     form->CB8.Handle(),
                                     form->BTNAddReg.Handle(),
                                     form->BTNDelReg.Handle(),
                                     form->LBExclusions.Handle(),
                                     form->EDExclusion.Handle(),
                                     form->BTNAddExcludedName.Handle(),
                                     form->BTNAddExcludedFolder.Handle(),
                                     form->BTNRemoveExclusion.Handle(),
                                     form->RadioButton1.Handle(),
                                     form->TBAnalysis.Handle()};
    EXPECT_EQ(TabWalk(order.size()), order);
}

TEST_F(Keyboard, SpaceAndEnterPressTheFocusedButton) {
    // A tool button opens the home page; Run without a folder asks for one.
    for (HWND button : {form->BTNHomePage.Handle(), form->BTNRun.Handle()}) {
        ::SetFocus(button);
        Press(VK_SPACE);
        Press(VK_RETURN);
    }
    ASSERT_EQ(services.shellCalls.size(), 2u);
    for (const auto& call : services.shellCalls) EXPECT_EQ(call.file, form->FHomeUrl);
    ASSERT_EQ(services.messages.size(), 2u);
    for (const auto& message : services.messages) EXPECT_EQ(message.text, form->FMsgChooseFolder);
}

TEST_F(Keyboard, EnterRunsAnAnalysisAndTheFocusFollowsTheButtonsThatStayUsable) {
    TempFolder temp;
    temp.File(L"a.bin", 1000);
    form->FPath = temp.Path();
    ::SetFocus(form->BTNRun.Handle());
    Press(VK_RETURN);
    EXPECT_EQ(form->Label13.Text(), form->FMsgDone);
    // Run was disabled under the focus; the end of the analysis puts it on the grid's row.
    EXPECT_EQ(::GetFocus(), form->vts.Handle());
    EXPECT_EQ(form->vts.FocusedRow(), form->Model().Root());
}

// The newer pages are reached from their tab as the others are: the duplicates' button, box
// and list, and the treemap, which takes keys of its own.
TEST_F(Keyboard, TabReachesTheControlsOfTheDuplicatesAndTreemapPages) {
    using Form = app::TFormSpandle;
    form->RzPageControl1.SetActivePage(Form::TabDuplicates);
    ::SetFocus(InnerTab(L"重复文件"));
    EXPECT_EQ(TabWalk(3),
              (std::vector<HWND>{form->BTNFindDuplicates.Handle(),
                                 form->EDDuplicateMinimum.Handle(), form->DuplicateGrid.Handle()}));
    form->RzPageControl1.SetActivePage(Form::TabTreemap);
    ::SetFocus(InnerTab(L"矩形图"));
    EXPECT_EQ(TabWalk(1), std::vector<HWND>{form->Treemap.Handle()});
}

// As a new user starts it: the folder on the command line, then the menu key, with no click.
TEST_F(Keyboard, AfterACommandLineAnalysisTheMenuKeyOpensTheRowsMenuAtOnce) {
    TempFolder temp;
    temp.File(L"a.txt", 3000);
    app::FormOptions options;
    options.commandLine = L"\"" + temp.Path() + L"\"";
    CreateForm(std::move(options));
    ASSERT_EQ(form->Label13.Text(), form->FMsgDone);
    EXPECT_EQ(::GetFocus(), form->vts.Handle());
    Press(VK_APPS);
    EXPECT_EQ(MenusOpened(), 1);
}

// The menu key and Shift+F10 open the focused row's menu in the grid and every list at once.
TEST_F(Keyboard, TheMenuKeysOpenTheMenuOfEveryListRightAfterAnAnalysis) {
    TempFolder temp;
    temp.File(L"a.txt", 3000);
    temp.Folder(L"sub");
    temp.File(L"sub\\b.bin", 2000);
    form->FPath = temp.Path();
    form->BTNRun.PerformClick();
    WaitForPageWork();
    ASSERT_EQ(::GetFocus(), form->vts.Handle());
    Press(VK_APPS);
    EXPECT_EQ(MenusOpened(), 1) << "the grid, with no click first";
    Press(VK_F10, VK_SHIFT);
    EXPECT_EQ(MenusOpened(), 1) << "the grid";

    using Form = app::TFormSpandle;
    const std::pair<int, widgets::TreeGrid Form::*> lists[] = {
        {Form::TabTypes, &Form::TypesGrid},
        {Form::TabLargest, &Form::LargestGrid},
        {Form::TabAges, &Form::AgesGrid},
        {Form::TabAges, &Form::AgeFilesGrid},
    };
    for (const auto& [page, list] : lists) {
        form->RzPageControl1.SetActivePage(page);
        ::SetFocus((form.get()->*list).Handle());
        Press(VK_HOME);
        ASSERT_NE((form.get()->*list).FocusedRow(), widgets::kNoRow) << page;
        Press(VK_APPS);
        EXPECT_EQ(MenusOpened(), 1) << page;
        Press(VK_F10, VK_SHIFT);
        EXPECT_EQ(MenusOpened(), 1) << page;
    }
}

TEST_F(Keyboard, SpaceTogglesAFocusedCheckBoxAndEnterLeavesIt) {
    form->TBOptions.PerformClick();
    ::SetFocus(form->CB2.Handle());
    Press(VK_SPACE);
    EXPECT_FALSE(form->CB2.Checked());
    EXPECT_FALSE(form->FShowColumn[1]);
    Press(VK_RETURN);
    EXPECT_FALSE(form->CB2.Checked());
    Press(VK_SPACE);
    EXPECT_TRUE(form->CB2.Checked());
    EXPECT_TRUE(form->FShowColumn[1]);

    // A click focuses the box it toggles, so Space then acts on that one.
    ::SendMessageW(form->CB3.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    ::SendMessageW(form->CB3.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    EXPECT_EQ(::GetFocus(), form->CB3.Handle());
    Press(VK_SPACE);
    EXPECT_TRUE(form->CB3.Checked());
}

TEST_F(Keyboard, ArrowsMoveAmongTheSkinRadioButtonsAndChooseAsInADialog) {
    form->TBOptions.PerformClick();
    ::SetFocus(form->RadioButton1.Handle());
    Press(VK_RIGHT);
    EXPECT_EQ(::GetFocus(), form->RadioButton2.Handle());
    EXPECT_TRUE(form->RadioButton2.Checked());
    EXPECT_FALSE(form->RadioButton1.Checked());
    EXPECT_EQ(form->FSkinIndex, 2);
    Press(VK_DOWN);
    EXPECT_EQ(::GetFocus(), form->RadioButton3.Handle());
    Press(VK_LEFT);
    Press(VK_UP);
    EXPECT_EQ(::GetFocus(), form->RadioButton1.Handle());
    Press(VK_UP);  // round to the last of the group
    EXPECT_EQ(::GetFocus(), form->RadioButton6.Handle());
    EXPECT_EQ(form->FSkinIndex, 6);

    // Tab leaves the group and comes back to the chosen one.
    EXPECT_EQ(TabWalk(1), std::vector<HWND>{form->TBAnalysis.Handle()});
    EXPECT_EQ(TabWalk(1, true), std::vector<HWND>{form->RadioButton6.Handle()});
    Press(VK_SPACE);
    EXPECT_TRUE(form->RadioButton6.Checked());
}

TEST_F(Keyboard, TheGridKeepsItsOwnKeysButTabLeavesIt) {
    TempFolder temp;
    temp.Folder(L"sub");
    temp.File(L"sub\\a.bin", 500);
    temp.File(L"b.bin", 100);
    form->FPath = temp.Path();
    form->BTNRun.PerformClick();
    Pump();
    const auto root = form->vts.FocusedRow();
    ::SetFocus(form->vts.Handle());
    Press(VK_DOWN);
    const auto sub = form->vts.FocusedRow();
    EXPECT_NE(sub, root);
    Press(VK_ADD);
    EXPECT_TRUE(form->vts.Expanded(sub));
    Press(VK_SUBTRACT);
    EXPECT_FALSE(form->vts.Expanded(sub));
    EXPECT_EQ(TabWalk(1), std::vector<HWND>{form->TBAnalysis.Handle()});
    EXPECT_EQ(TabWalk(1, true), std::vector<HWND>{form->vts.Handle()});
    EXPECT_EQ(form->vts.FocusedRow(), sub);
}

TEST_F(Keyboard, ArrowsOnTheFocusedTabSwitchPagesAndTabSkipsTheHiddenGrid) {
    ::SetFocus(InnerTab(L"网格"));
    Press(VK_RIGHT);
    EXPECT_EQ(form->RzPageControl1.ActivePage(), app::TFormSpandle::TabPie);
    EXPECT_EQ(::GetFocus(), InnerTab(L"饼图"));
    EXPECT_EQ(TabWalk(1), std::vector<HWND>{form->TBAnalysis.Handle()});
    EXPECT_EQ(TabWalk(1, true), std::vector<HWND>{InnerTab(L"饼图")});
    Press(VK_LEFT);
    EXPECT_EQ(form->RzPageControl1.ActivePage(), app::TFormSpandle::TabGrid);
}

TEST_F(Keyboard, TheAboutPageLinksAreReachedAndOpenedWithEnter) {
    ::SetFocus(form->TBAbout.Handle());
    Press(VK_RETURN);
    ASSERT_EQ(form->RzPageControlMain.ActivePage(), app::TFormSpandle::TabAbout);
    ::SetFocus(form->TBExit.Handle());
    EXPECT_EQ(TabWalk(2),
              (std::vector<HWND>{form->RzURLLabel4.Handle(), form->RzURLLabel1.Handle()}));
    Press(VK_RETURN);
    ASSERT_EQ(services.shellCalls.size(), 1u);
    EXPECT_EQ(services.shellCalls[0].file, std::wstring(L"mailto:") + app::kAuthorEmail);
}

TEST_F(Keyboard, AltLettersStillPressTheToolbarButtons) {
    ::SetFocus(form->vts.Handle());
    Press('A', VK_MENU);
    EXPECT_EQ(form->RzPageControlMain.ActivePage(), app::TFormSpandle::TabOptions);
    // The focus left the hidden page for the page now shown.
    EXPECT_EQ(::GetFocus(), form->CBAuto.Handle());
    Press('R', VK_MENU);
    EXPECT_EQ(form->RzPageControlMain.ActivePage(), app::TFormSpandle::TabReport);
    // Alt released after a letter opens no menu: keys still reach the controls.
    ::SetFocus(form->BTNHomePage.Handle());
    Press(VK_SPACE);
    EXPECT_EQ(services.shellCalls.size(), 1u);
}

TEST_F(Keyboard, TheFocusComesBackAfterAnotherWindowWasActive) {
    ::SetFocus(form->BTNRun.Handle());
    HWND other = ::CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                   100, 100, nullptr, nullptr, nullptr, nullptr);
    ::SetForegroundWindow(other);
    Pump();
    ASSERT_NE(::GetActiveWindow(), form->Handle());
    ::SetForegroundWindow(form->Handle());
    Pump();
    EXPECT_EQ(::GetFocus(), form->BTNRun.Handle());
    ::DestroyWindow(other);
}

TEST_F(Keyboard, FocusedControlsShowAFocusRectangleInTwoSkins) {
    const struct {
        const wchar_t* name;
        int page;
        HWND window;
    } controls[] = {
        {L"button", app::TFormSpandle::TabReport, form->BTNRun.Handle()},
        {L"tool-button", app::TFormSpandle::TabReport, form->TBAnalysis.Handle()},
        {L"tab", app::TFormSpandle::TabReport, InnerTab(L"网格")},
        {L"check-box", app::TFormSpandle::TabOptions, form->CB1.Handle()},
        {L"radio-button", app::TFormSpandle::TabOptions, form->RadioButton4.Handle()},
        {L"link", app::TFormSpandle::TabAbout, form->RzURLLabel4.Handle()},
    };
    widgets::RadioButton* skins[] = {&form->RadioButton1, &form->RadioButton4};
    for (widgets::RadioButton* skin : skins) {
        skin->Check();
        const std::wstring skinName = L"skin" + std::to_wstring(skin->Tag());
        for (const auto& c : controls) {
            form->RzPageControlMain.SetActivePage(c.page);
            ::SetFocus(form->Handle());
            const auto unfocused = ScreenPixels(c.window);
            ::SetFocus(c.window);
            Pump();
            EXPECT_TRUE(ScreenPixels(c.window) != unfocused) << c.name << L" " << skinName;
            if (c.window == form->BTNRun.Handle() || c.window == form->CB1.Handle()) {
                const std::wstring name = L"focused-" + std::wstring(c.name) + L"-" + skinName;
                EXPECT_FALSE(SaveScreenshot(form->Handle(), name).empty());
            }
        }
    }
}

}  // namespace
