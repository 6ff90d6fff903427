// Pages of which one is shown; with tabs (a strip of tab buttons) or with hidden tabs, where
// only the program switches pages. As a Windows tab control, the strip is one tab stop, its
// active tab, and the arrows on it switch pages.
#pragma once

#include <memory>
#include <vector>

#include "widgets/Control.h"
#include "widgets/Fonts.h"
#include "widgets/Panel.h"

namespace widgets {

class PageControl;

class TabButton : public ClickableControl {
  public:
    AccessibleFacts AccessibleDescription(LONG part) const override;
    void Create(HWND parent, const std::wstring& caption, const Bounds& bounds, PageControl* owner,
                int index);

  protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC dc, const RECT& client) override;
    UINT DialogCode() const override { return DLGC_WANTARROWS; }
    bool FocusOnClick() const override { return false; }

  private:
    PageControl* owner_ = nullptr;
    int index_ = 0;
};

class PageControl : public Control {
  public:
    LONG AccessibleRole() const override { return ROLE_SYSTEM_PAGETABLIST; }
    void Create(HWND parent, const Bounds& bounds, bool showTabs);
    // A new page; its window text is its caption. Returns the page's window.
    Panel& AddPage(const std::wstring& caption);
    void SetActivePage(int index);
    // The arrows on the focused tab: the next page becomes active and its tab focused.
    void StepTab(bool backwards);
    int ActivePage() const { return active_; }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    Panel& Page(int index) { return *pages_[static_cast<size_t>(index)]; }
    void Layout();

  protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PaintBackground(HDC dc, const RECT& client) override;

  private:
    static constexpr int kTabHeight = 19;
    bool showTabs_ = false;
    int active_ = -1;
    int nextTabLeft_ = 2;  // 96 DPI
    std::vector<std::unique_ptr<Panel>> pages_;
    std::vector<std::unique_ptr<TabButton>> tabs_;
};

}  // namespace widgets
