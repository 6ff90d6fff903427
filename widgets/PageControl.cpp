/*
 * Implements a page control that owns its pages and, when tabs are shown, one tab button per page
 * laid left to right. The pages are Panels stacked over the same area below the strip, and only
 * the active one is visible. Each tab keeps a pointer to its owner and its own index. It asks the
 * owner which page is active when it paints, and it sends clicks to SetActivePage and arrow keys
 * to StepTab. Only the active tab is a tab stop, which keeps the whole strip a single stop.
 */
#include "widgets/PageControl.h"

#include <algorithm>

#include "platform/Win32Owners.h"
#include "widgets/Dpi.h"
#include "widgets/FocusNavigation.h"

namespace widgets {

void TabButton::Create(HWND parent, const std::wstring& caption, const Bounds& bounds,
                       PageControl* owner, int index) {
    owner_ = owner;
    index_ = index;
    CreateWindowOf(L"KsTabButton", parent, caption, bounds);
}

LRESULT TabButton::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Arrow keys on a tab are consumed here and switch the page; every other message goes to the
    // base class.
    if (message == WM_KEYDOWN && IsArrowKey(wParam)) {
        owner_->StepTab(ArrowGoesBack(wParam));
        return 0;
    }
    return ClickableControl::OnMessage(message, wParam, lParam);
}

void TabButton::Paint(HDC dc, const RECT& client) {
    const Look& look = CurrentLook();
    const bool active = owner_->ActivePage() == index_;
    RECT r = client;
    // Inactive tabs start 2 units lower, so the active tab stands taller than the rest.
    if (!active) r.top += Scale(2);
    FillSolid(dc, r, active ? look.tabActiveFace : (Hot() ? look.buttonHot : look.tabFace));
    // The pen outlines the left, top and right edges only; no line is drawn along the bottom.
    const platform::SolidPen pen(look.tabBorder);
    const platform::SelectedObject edge(dc, pen.Get());
    ::MoveToEx(dc, r.left, r.bottom, nullptr);
    ::LineTo(dc, r.left, r.top);
    ::LineTo(dc, r.right - 1, r.top);
    ::LineTo(dc, r.right - 1, r.bottom);
    // A 3-unit bar across the top of the active tab, painted over its top edge line.
    if (active) FillSolid(dc, {r.left, r.top, r.right, r.top + Scale(3)}, look.tabHighlight);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, look.tabText);
    const platform::SelectedObject font(dc, GetFont({}));
    const std::wstring caption = Text();
    ::DrawTextW(dc, caption.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // Inside the tab's edges and below the active tab's highlight bar.
    DrawFocusRectangle(dc, {r.left + Scale(3), r.top + Scale(3), r.right - Scale(3), r.bottom - 1});
}

void PageControl::Create(HWND parent, const Bounds& bounds, bool showTabs) {
    showTabs_ = showTabs;
    // WS_CLIPCHILDREN keeps the background fill from painting over the tabs and pages.
    // WS_EX_CONTROLPARENT lets dialog keyboard navigation go into the pages' controls.
    CreateWindowOf(L"KsPageControl", parent, L"", bounds, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                   WS_EX_CONTROLPARENT);
}

Panel& PageControl::AddPage(const std::wstring& caption) {
    const int index = PageCount();
    auto page = std::make_unique<Panel>();
    // The page is created hidden, so only SetActivePage shows it. Its 10×10 size is replaced when
    // Layout runs at the end.
    page->Create(Handle(), caption, {0, 0, 10, 10}, &PageColour, false);
    pages_.push_back(std::move(page));
    if (showTabs_) {
        // The width is kept in 96-DPI units: the text's pixel width scaled back to 96 DPI, plus 24
        // of padding. A 60-pixel caption at 144 DPI gives 60*96/144 = 40, plus 24, which is 64.
        // Integer division drops any remainder.
        const int width = MeasureText({}, caption).cx * 96 / Dpi() + 24;
        auto tab = std::make_unique<TabButton>();
        tab->Create(Handle(), caption, {nextTabLeft_, 0, width, kTabHeight}, this, index);
        // The strip comes before the pages in tab order, as it does on screen.
        ::SetWindowPos(tab->Handle(), tabs_.empty() ? HWND_TOP : tabs_.back()->Handle(), 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        nextTabLeft_ += width;
        // The lambda captures index by value and uses this, which stays valid while the control
        // owns the tab.
        tab->OnClick([this, index] { SetActivePage(index); });
        tabs_.push_back(std::move(tab));
    }
    // Only the first page triggers this, so it becomes active. Pages added later stay hidden.
    if (active_ < 0) SetActivePage(0);
    // For the first page, SetActivePage has already set the stops; for later pages this makes the
    // new tab a non-stop.
    if (showTabs_) tabs_.back()->SetTabStop(index == active_);
    Layout();
    return *pages_.back();
}

void PageControl::SetActivePage(int index) {
    // Out-of-range indices and the current page are ignored, so repeated calls neither show pages
    // again nor repaint.
    if (index < 0 || index >= PageCount() || index == active_) return;
    active_ = index;
    // Shown before the others are hidden, so a focus on a hidden page can move on to it.
    Page(index).SetVisible(true);
    for (int i = 0; i < PageCount(); ++i)
        if (i != index) Page(i).SetVisible(false);
    for (size_t i = 0; i < tabs_.size(); ++i) {
        tabs_[i]->SetTabStop(static_cast<int>(i) == index);
        // Every tab is repainted, since both the old and the new active tab change their look.
        tabs_[i]->Invalidate();
    }
}

void PageControl::StepTab(bool backwards) {
    std::vector<HWND> windows;
    for (const auto& tab : tabs_) windows.push_back(tab->Handle());
    // This assumes at least one tab and an active page. That holds because it is reached only from
    // a tab's key handler.
    HWND next = NextInGroup(windows, windows[static_cast<size_t>(active_)], backwards);
    const auto at = std::find(windows.begin(), windows.end(), next);
    // If the next window is not one of the tabs, nothing changes.
    if (at == windows.end()) return;
    SetActivePage(static_cast<int>(at - windows.begin()));
    // Focus rectangles are turned on because the change came from the keyboard.
    ShowFocusRectangles(next);
    ::SetFocus(next);
}

void PageControl::Layout() {
    RECT client = ClientRect();
    if (showTabs_) {
        // Pages sit below the strip and are inset by one pixel, which leaves the frame drawn in
        // PaintBackground visible. The top is then moved back up by one pixel so the page covers
        // the frame's top line. A 200×100 client at 96 DPI gives pages at {1, 19, 199, 99}.
        client.top += Scale(kTabHeight);
        InflateRect(&client, -1, -1);
        client.top -= 1;
    }
    for (auto& page : pages_) page->SetPixelBounds(client);
}

LRESULT PageControl::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // The pages are resized before the base class handles WM_SIZE.
    if (message == WM_SIZE) Layout();
    return Control::OnMessage(message, wParam, lParam);
}

void PageControl::PaintBackground(HDC dc, const RECT& client) {
    const Look& look = CurrentLook();
    FillSolid(dc, client, look.pageBackground);
    if (!showTabs_) return;
    RECT frame = client;
    frame.top += Scale(kTabHeight);
    // The frame starts at the strip's bottom; with tabs shown, Layout places the pages over its
    // top line.
    FrameSolid(dc, frame, look.tabBorder);
}

AccessibleFacts TabButton::AccessibleDescription(LONG part) const {
    AccessibleFacts item = ClickableControl::AccessibleDescription(part);
    if (part != CHILDID_SELF) return item;
    item.role = ROLE_SYSTEM_PAGETAB;
    item.action = L"切换";
    item.state |= STATE_SYSTEM_SELECTABLE;
    // The active tab reports itself as selected, alongside the selectable state every tab has.
    if (owner_->ActivePage() == index_) item.state |= STATE_SYSTEM_SELECTED;
    return item;
}

}  // namespace widgets
