// The window as a screen reader reads it, through the accessibility client API: the grid's
// rows with their cells, levels and states, the focus event as the keys move, buttons and
// check boxes pressed through their default actions, the treemap's outlined entry, the pie's
// slices, and an object that outlives its control.
#include <windows.h>

#include <oleacc.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "scan/model/Utf16.h"
#include "support/FormFixture.h"
#include "support/TempFolder.h"
#include "views/GridText.h"
#include "widgets/CheckBox.h"

namespace {

using testing_support::FormFixture;
using testing_support::TempFolder;

struct Release {
    void operator()(IUnknown* object) const { object->Release(); }
};
using AccessiblePtr = std::unique_ptr<IAccessible, Release>;

AccessiblePtr ObjectOf(HWND window) {
    IAccessible* object = nullptr;
    const HRESULT result =
        ::AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                     __uuidof(IAccessible), reinterpret_cast<void**>(&object));
    EXPECT_EQ(result, S_OK);
    return AccessiblePtr(object);
}

VARIANT Part(LONG part) {
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = part;
    return v;
}

// A text of the object or a part, as a reader gets it; "" for none.
std::wstring Read(IAccessible& object,
                  HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*),
                  LONG part = CHILDID_SELF) {
    BSTR text = nullptr;
    const HRESULT result = (object.*get)(Part(part), &text);
    EXPECT_TRUE(result == S_OK || result == S_FALSE) << std::hex << result;
    std::wstring copy = text ? std::wstring(text, ::SysStringLen(text)) : std::wstring();
    ::SysFreeString(text);
    return copy;
}

std::wstring Name(IAccessible& o, LONG part = CHILDID_SELF) {
    return Read(o, &IAccessible::get_accName, part);
}

LONG NumberOf(IAccessible& object, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*),
              LONG part = CHILDID_SELF) {
    VARIANT v;
    EXPECT_EQ((object.*get)(Part(part), &v), S_OK);
    EXPECT_EQ(v.vt, VT_I4);
    return v.lVal;
}

LONG Role(IAccessible& o, LONG part = CHILDID_SELF) {
    return NumberOf(o, &IAccessible::get_accRole, part);
}

LONG State(IAccessible& o, LONG part = CHILDID_SELF) {
    return NumberOf(o, &IAccessible::get_accState, part);
}

// The window a child object given as a VARIANT stands for; the VARIANT is released.
HWND WindowOf(VARIANT& child) {
    IAccessible* object = nullptr;
    HWND window = nullptr;
    if (child.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&object)) ==
        S_OK) {
        ::WindowFromAccessibleObject(object, &window);
        object->Release();
    }
    ::VariantClear(&child);
    return window;
}

// The part get_accFocus names; -1 for none.
LONG FocusedPart(IAccessible& object) {
    VARIANT focused;
    if (object.get_accFocus(&focused) != S_OK || focused.vt != VT_I4) return -1;
    return focused.lVal;
}

// The events of the client areas, as an out-of-context hook gets them.
std::vector<std::pair<HWND, LONG>> events;

void CALLBACK RecordEvent(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD,
                          DWORD) {
    if (object == OBJID_CLIENT) events.emplace_back(window, child);
}

// The events of one kind raised while `act` runs and the messages it leaves are handled.
template <typename Act>
std::vector<std::pair<HWND, LONG>> EventsOf(DWORD kind, Act act) {
    events.clear();
    const HWINEVENTHOOK hook = ::SetWinEventHook(kind, kind, nullptr, &RecordEvent,
                                                 ::GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    EXPECT_NE(hook, nullptr);
    act();
    MSG message;
    for (int i = 0; i < 20; ++i)
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    ::UnhookWinEvent(hook);
    return events;
}

// <temp>  a.txt 3 000, 文档\ (报告.docx 5 000, 子\ 旧.txt 1 000), 空\ (empty)
class Accessibility : public FormFixture {
  protected:
    void Analyse() {
        temp.File(L"a.txt", 3000);
        temp.Folder(L"文档");
        temp.File(L"文档\\报告.docx", 5000);
        temp.Folder(L"文档\\子");
        temp.File(L"文档\\子\\旧.txt", 1000);
        temp.Folder(L"空");
        ::SetForegroundWindow(form->Handle());
        form->FPath = temp.Path();
        form->BTNRun.PerformClick();
        WaitForPageWork();
    }

    // The key pressed and released as the keyboard sends it.
    void Press(WORD key) {
        INPUT inputs[2]{};
        inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
        inputs[0].ki.wVk = inputs[1].ki.wVk = key;
        inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
        ASSERT_EQ(::SendInput(2, inputs, sizeof(INPUT)), 2u);
        Pump();
    }

    TempFolder temp;
};

// A reader walks the rows from the first by accNavigate, as the grid shows them.
TEST_F(Accessibility, TheGridsRowsReadAsTheGridShowsThemWithLevelsAndStates) {
    Analyse();
    widgets::TreeGrid& grid = form->vts;
    grid.FullExpand();
    const scan::NodeIndex sub = NodeNamed(L"子");
    grid.SetExpanded(sub, false);
    const AccessiblePtr outline = ObjectOf(grid.Handle());
    ASSERT_TRUE(outline);
    EXPECT_EQ(Role(*outline), ROLE_SYSTEM_OUTLINE);
    LONG count = 0;
    ASSERT_EQ(outline->get_accChildCount(&count), S_OK);
    ASSERT_EQ(count, static_cast<LONG>(grid.VisibleCount()));
    ASSERT_EQ(count, 6);  // the root, 文档, 报告.docx, 子 (collapsed), a.txt, 空

    VARIANT at;
    HRESULT step = outline->accNavigate(NAVDIR_FIRSTCHILD, Part(CHILDID_SELF), &at);
    const std::vector<int> shown = grid.VisibleColumns();
    for (uint32_t i = 0; i < grid.VisibleCount(); ++i) {
        ASSERT_EQ(step, S_OK) << i;
        ASSERT_EQ(at.vt, VT_I4);
        const LONG part = at.lVal;
        const widgets::RowId row = grid.VisibleRowAt(i);
        EXPECT_EQ(Role(*outline, part), ROLE_SYSTEM_OUTLINEITEM);
        EXPECT_EQ(Name(*outline, part), grid.CellText(row, 0)) << i;
        std::wstring cells;
        for (int column : shown)
            if (column != 0 && !grid.CellText(row, column).empty())
                cells += (cells.empty() ? L"" : L"，") + grid.Column(column).caption + L"：" +
                         grid.CellText(row, column);
        EXPECT_EQ(Read(*outline, &IAccessible::get_accDescription, part).substr(0, cells.size()),
                  cells);
        uint32_t level = 0;
        for (auto n = form->Model().Parent(row); n != scan::kNoNode; n = form->Model().Parent(n))
            ++level;
        EXPECT_EQ(Read(*outline, &IAccessible::get_accValue, part), std::to_wstring(level));
        const LONG state = State(*outline, part);
        const bool folder = form->Model().ChildCount(row) > 0;
        EXPECT_EQ((state & STATE_SYSTEM_EXPANDED) != 0, folder && grid.Expanded(row)) << i;
        EXPECT_EQ((state & STATE_SYSTEM_COLLAPSED) != 0, folder && !grid.Expanded(row)) << i;
        EXPECT_EQ((state & STATE_SYSTEM_SELECTED) != 0, row == grid.SelectedRow()) << i;
        step = outline->accNavigate(NAVDIR_NEXT, Part(part), &at);
    }
    EXPECT_EQ(step, S_FALSE);  // past the last row
    const std::wstring report = Read(*outline, &IAccessible::get_accDescription, 3);
    EXPECT_NE(report.find(grid.Column(1).caption + L"：5,000"), std::wstring::npos) << report;
    EXPECT_EQ(report.find(L"：，"), std::wstring::npos) << "no empty cell is read: " << report;
    EXPECT_EQ(Name(*outline, 4), L"子");
    EXPECT_EQ(Read(*outline, &IAccessible::get_accDefaultAction, 4), L"展开");

    // The default action of a folder's row expands it; a number past the rows is refused.
    EXPECT_EQ(outline->accDoDefaultAction(Part(4)), S_OK);
    EXPECT_TRUE(grid.Expanded(sub));
    ASSERT_EQ(outline->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 7);
    BSTR none = nullptr;
    EXPECT_EQ(outline->get_accName(Part(8), &none), E_INVALIDARG);
}

// The system's AccessibleChildren, which readers use, lists the rows as simple children.
TEST_F(Accessibility, AccessibleChildrenListsTheRowsShown) {
    Analyse();
    const AccessiblePtr outline = ObjectOf(form->vts.Handle());
    ASSERT_TRUE(outline);
    // Asked for more than there are, it gives them all and says so.
    VARIANT children[8];
    LONG got = 0;
    ASSERT_EQ(::AccessibleChildren(outline.get(), 0, 8, children, &got), S_FALSE);
    ASSERT_EQ(got, static_cast<LONG>(form->vts.VisibleCount()));
    for (LONG i = 0; i < got; ++i) {
        ASSERT_EQ(children[i].vt, VT_I4) << i;
        EXPECT_EQ(children[i].lVal, i + 1);
    }
}

// The focus event names the row the arrow moved to, and the reader reads that row.
TEST_F(Accessibility, MovingTheFocusByKeyRaisesTheFocusEventWithTheNewRow) {
    Analyse();
    ASSERT_EQ(::GetFocus(), form->vts.Handle());
    const auto focusEvents = EventsOf(EVENT_OBJECT_FOCUS, [this] {
        Press(VK_DOWN);
        Press(VK_DOWN);
    });

    ASSERT_EQ(focusEvents.size(), 2u);
    const AccessiblePtr outline = ObjectOf(form->vts.Handle());
    EXPECT_EQ(focusEvents.back(), std::make_pair(form->vts.Handle(), LONG{3}));
    EXPECT_EQ(Name(*outline, focusEvents.back().second),
              form->vts.CellText(form->vts.FocusedRow(), 0));
    EXPECT_NE(State(*outline, 3) & STATE_SYSTEM_FOCUSED, 0);
    EXPECT_EQ(FocusedPart(*outline), 3);
}

// Lists are lists: one level, no value, the owner's action on a file.
TEST_F(Accessibility, TheLargestFilesReadAsAListWhoseRowsShowTheirFileInTheGrid) {
    Analyse();
    form->RzPageControl1.SetActivePage(app::TFormSpandle::TabLargest);
    const AccessiblePtr list = ObjectOf(form->LargestGrid.Handle());
    ASSERT_TRUE(list);
    EXPECT_EQ(Role(*list), ROLE_SYSTEM_LIST);
    EXPECT_EQ(Role(*list, 1), ROLE_SYSTEM_LISTITEM);
    EXPECT_EQ(Name(*list, 1), L"报告.docx");
    EXPECT_EQ(Read(*list, &IAccessible::get_accValue, 1), L"");
    EXPECT_EQ(Read(*list, &IAccessible::get_accDefaultAction, 1), L"在网格中显示");
    EXPECT_EQ(list->accDoDefaultAction(Part(1)), S_OK);
    EXPECT_EQ(form->RzPageControl1.ActivePage(), app::TFormSpandle::TabGrid);
    EXPECT_EQ(form->vts.FocusedRow(), NodeNamed(L"报告.docx"));
}

TEST_F(Accessibility, AToolButtonAndACheckBoxActThroughTheirDefaultActions) {
    const AccessiblePtr options = ObjectOf(form->TBOptions.Handle());
    ASSERT_TRUE(options);
    EXPECT_EQ(Role(*options), ROLE_SYSTEM_PUSHBUTTON);
    EXPECT_EQ(Name(*options), L"选项(A)");
    EXPECT_EQ(Read(*options, &IAccessible::get_accKeyboardShortcut), L"Alt+A");
    EXPECT_EQ(State(*options) & STATE_SYSTEM_PRESSED, 0);
    ASSERT_EQ(options->accDoDefaultAction(Part(CHILDID_SELF)), S_OK);
    Pump();
    EXPECT_EQ(form->RzPageControlMain.ActivePage(), app::TFormSpandle::TabOptions);
    EXPECT_NE(State(*options) & STATE_SYSTEM_PRESSED, 0);

    const AccessiblePtr box = ObjectOf(form->CB2.Handle());
    ASSERT_TRUE(box);
    EXPECT_EQ(Role(*box), ROLE_SYSTEM_CHECKBUTTON);
    EXPECT_EQ(Name(*box), form->CB2.Text());
    EXPECT_NE(State(*box) & STATE_SYSTEM_CHECKED, 0);
    EXPECT_EQ(Read(*box, &IAccessible::get_accDefaultAction), L"取消选中");
    // The reader hears the new state: the box tells it changed.
    const auto changes = EventsOf(EVENT_OBJECT_STATECHANGE, [&] {
        ASSERT_EQ(box->accDoDefaultAction(Part(CHILDID_SELF)), S_OK);
    });
    EXPECT_NE(std::find(changes.begin(), changes.end(),
                        std::make_pair(form->CB2.Handle(), LONG{CHILDID_SELF})),
              changes.end());
    EXPECT_FALSE(form->CB2.Checked());
    EXPECT_EQ(State(*box) & STATE_SYSTEM_CHECKED, 0);

    // A disabled button refuses; a hidden one says it is invisible.
    const AccessiblePtr run = ObjectOf(form->BTNRun.Handle());
    EXPECT_NE(State(*run) & STATE_SYSTEM_INVISIBLE, 0);  // its page is not shown
    form->BTNRun.SetEnabled(false);
    EXPECT_NE(State(*run) & STATE_SYSTEM_UNAVAILABLE, 0);
    EXPECT_EQ(run->accDoDefaultAction(Part(CHILDID_SELF)), DISP_E_MEMBERNOTFOUND);
}

TEST_F(Accessibility, TheTreemapsFocusedPartNamesTheFocusedEntry) {
    form->RzPageControl1.SetActivePage(app::TFormSpandle::TabTreemap);
    Analyse();
    const scan::NodeIndex report = NodeNamed(L"报告.docx");
    form->vts.SetFocusedRow(report);
    Pump();
    const AccessiblePtr map = ObjectOf(form->Treemap.Handle());
    ASSERT_TRUE(map);
    EXPECT_EQ(Role(*map), ROLE_SYSTEM_GRAPHIC);
    LONG count = 0;
    ASSERT_EQ(map->get_accChildCount(&count), S_OK);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(Name(*map, 1), views::StatusText(form->Model(), report));
    const std::wstring value = Read(*map, &IAccessible::get_accValue, 1);
    EXPECT_NE(value.find(L"%"), std::wstring::npos) << value;
    ::SetFocus(form->Treemap.Handle());
    EXPECT_EQ(FocusedPart(*map), 1);
}

TEST_F(Accessibility, ThePieHasAPartPerSliceWithItsLabelAndShare) {
    Analyse();
    form->RzPageControl1.SetActivePage(app::TFormSpandle::TabPie);
    Pump();
    const widgets::PieChart& chart = form->PiePage.ChartDict;
    const AccessiblePtr pie = ObjectOf(chart.Handle());
    ASSERT_TRUE(pie);
    EXPECT_EQ(Role(*pie), ROLE_SYSTEM_CHART);
    LONG count = 0;
    ASSERT_EQ(pie->get_accChildCount(&count), S_OK);
    ASSERT_EQ(static_cast<size_t>(count), chart.Model().Count());
    ASSERT_GT(count, 0);
    for (LONG part = 1; part <= count; ++part) {
        const widgets::PieSlice& slice = chart.Model().Slice(static_cast<size_t>(part - 1));
        std::wstring label = slice.label;
        for (wchar_t& c : label)
            if (c == L'\r') c = L' ';
        EXPECT_EQ(Name(*pie, part), label);
        EXPECT_EQ(
            Read(*pie, &IAccessible::get_accValue, part),
            widgets::FormatPercent(slice.value, chart.Model().Total(), chart.Model().percent));
    }
}

// A container's windows follow its parts, each the system's object of that window, and the
// focus inside one of them is that window's object. Wine's object of a window answers little
// beyond the window it stands for (no name or role), so the windows are told by that.
TEST_F(Accessibility, TheToolbarListsItsButtonsAsWindowsAndGivesTheFocusedOne) {
    const AccessiblePtr bar = ObjectOf(form->RzToolbar1.Handle());
    ASSERT_TRUE(bar);
    EXPECT_EQ(Role(*bar), ROLE_SYSTEM_TOOLBAR);
    std::vector<VARIANT> children(64);
    LONG got = 0;
    ::AccessibleChildren(bar.get(), 0, static_cast<LONG>(children.size()), children.data(), &got);
    std::vector<HWND> windows;
    for (LONG i = 0; i < got; ++i) {
        ASSERT_EQ(children[i].vt, VT_DISPATCH) << i;
        windows.push_back(WindowOf(children[i]));
    }
    for (const widgets::ToolButton* button : form->RzToolbar1.Buttons())
        EXPECT_NE(std::find(windows.begin(), windows.end(), button->Handle()), windows.end())
            << testing::PrintToString(button->Text());

    ::SetFocus(form->TBOptions.Handle());
    VARIANT focused;
    ASSERT_EQ(bar->get_accFocus(&focused), S_OK);
    ASSERT_EQ(focused.vt, VT_DISPATCH);
    EXPECT_EQ(WindowOf(focused), form->TBOptions.Handle());
}

// A reader may hold the object after the control is gone: it answers, but only that.
TEST_F(Accessibility, AnObjectOutlivingItsControlSaysItIsNotConnected) {
    auto box = std::make_unique<widgets::CheckBox>();
    box->Create(form->Handle(), L"临时(&T)", 0, {0, 0, 80, 20}, {L"Arial", -11}, false);
    const AccessiblePtr object = ObjectOf(box->Handle());
    ASSERT_TRUE(object);
    EXPECT_EQ(Name(*object), L"临时(T)");
    box.reset();
    BSTR name = nullptr;
    EXPECT_EQ(object->get_accName(Part(CHILDID_SELF), &name), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(object->accDoDefaultAction(Part(CHILDID_SELF)), CO_E_OBJNOTCONNECTED);
    LONG count = 0;
    EXPECT_EQ(object->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
}

}  // namespace
