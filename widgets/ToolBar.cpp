/*
 * Lays out a toolbar's items left to right from a running offset in 96 DPI units, and paints
 * buttons with a gradient highlight, a glyph and a caption. AddButton links each button to its
 * bar, so a click on a grouped button goes through Press, which releases the group's other buttons
 * before the clicked one goes down. Create must run first, since it sets the border the offset
 * starts from and the parent window of the buttons.
 */
#include "widgets/ToolBar.h"

#include "platform/Win32Owners.h"
#include "widgets/Dpi.h"
#include "widgets/Glyphs.h"
#include "widgets/Panel.h"

namespace widgets {

void ToolButton::SetDown(bool down) {
    // Repaints whatever the value, but raises the state-change event only when the down state
    // flips, so pressing an already-down button stays silent for screen readers.
    const bool changed = down != down_;
    down_ = down;
    Invalidate();
    if (changed) NotifyAccessible(EVENT_OBJECT_STATECHANGE, CHILDID_SELF);
}

void ToolButton::PerformClick() {
    if (!Enabled()) return;
    // Group 0 buttons skip this; a grouped button is pressed through its bar before the base click
    // runs, so click handlers already see it down and its siblings up.
    if (group_ != 0 && bar_) bar_->Press(*this);
    ClickableControl::PerformClick();
}

void ToolButton::Paint(HDC dc, const RECT& client) {
    const Look& look = CurrentLook();
    if (down_ || Hot() || Pressed()) {
        RECT r = client;
        InflateRect(&r, -1, -1);
        FillVerticalGradient(dc, r, look.toolButtonHotTop, look.toolButtonHotBottom);
        FrameSolid(dc, r, look.toolButtonFrame);
    }
    const int glyphSize = Scale(32);
    // Centres the glyph across the button: at 96 DPI an 80-pixel client gives (80 - 32) / 2 = 24.
    const int left = (client.right - glyphSize) / 2;
    RECT glyph{left, Scale(6), left + glyphSize, Scale(6) + glyphSize};
    if (Pressed()) OffsetRect(&glyph, 1, 1);
    DrawToolGlyph(dc, glyph_, glyph, Enabled());
    RECT text{0, Scale(40), client.right, client.bottom - Scale(2)};
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, Enabled() ? look.toolButtonText : look.buttonDisabledText);
    const platform::SelectedObject font(dc, GetFont(font_));
    const std::wstring caption = Text();
    ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
                DT_CENTER | DT_SINGLELINE | DT_TOP);
    RECT focus = client;
    InflateRect(&focus, -Scale(3), -Scale(3));
    DrawFocusRectangle(dc, focus);
}

void ToolBar::Create(HWND parent, const Bounds& bounds, int borderWidth) {
    border_ = borderWidth;
    next_ = borderWidth;
    CreateWindowOf(L"KsToolBar", parent, L"", bounds, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                   WS_EX_CONTROLPARENT);
}

int ToolBar::NextLeft(int width) {
    // Hands out the current offset and moves past the item: with a border of 2, an 80-wide button
    // gets 2 and the next item 82.
    const int left = next_;
    next_ += width;
    return left;
}

void ToolBar::AddButton(ToolButton& button, const std::wstring& caption, ToolGlyph glyph, int group,
                        const FontSpec& font) {
    button.bar_ = this;
    button.glyph_ = glyph;
    button.group_ = group;
    button.font_ = font;
    button.CreateWindowOf(L"KsToolButton", Handle(), caption, {NextLeft(80), border_, 80, 60},
                          WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    buttons_.push_back(&button);
}

void ToolBar::AddSpacer(Spacer kind, int width) {
    const int left = NextLeft(width);
    // A plain spacer only reserves room; a grooved one records its centre, e.g. a 10-wide spacer
    // at 82 records 87.
    if (kind == Spacer::Grooved) grooves_.push_back(left + width / 2);
}

void ToolBar::Press(ToolButton& button) {
    for (ToolButton* other : buttons_)
        if (other->Group() == button.Group() && other != &button) other->SetDown(false);
    button.SetDown(true);
}

void ToolBar::PaintBackground(HDC dc, const RECT& client) {
    const Look& look = CurrentLook();
    FillVerticalGradient(dc, client, look.toolbarTop, look.toolbarBottom);
}

void ToolBar::Paint(HDC dc, const RECT& client) {
    const platform::SolidPen dark(RGB(160, 160, 176));
    const platform::SolidPen light(RGB(255, 255, 255));
    const int top = Scale(border_ + 4), bottom = client.bottom - Scale(border_ + 4);
    for (int centre : grooves_) {
        const int x = Scale(centre);
        const platform::SelectedObject pen(dc, dark.Get());
        ::MoveToEx(dc, x, top, nullptr);
        ::LineTo(dc, x, bottom);
        // The light line is drawn one pixel right of the dark one, giving the etched groove.
        pen.Select(light.Get());
        ::MoveToEx(dc, x + 1, top, nullptr);
        ::LineTo(dc, x + 1, bottom);
    }
}

// A button of a group stays down while its page is shown: pressed, as a reader says it.
AccessibleFacts ToolButton::AccessibleDescription(LONG part) const {
    AccessibleFacts item = ClickableControl::AccessibleDescription(part);
    if (part == CHILDID_SELF && down_) item.state |= STATE_SYSTEM_PRESSED;
    return item;
}

}  // namespace widgets
