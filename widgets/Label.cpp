/*
 * A label keeps its anchor in 96-DPI units and refits its window to the measured text when it is
 * created, when its text changes and when the DPI changes. Painting uses the same font as
 * measuring.
 */
#include "widgets/Label.h"

#include "platform/Win32Owners.h"
#include "widgets/Dpi.h"
#include "widgets/SystemLook.h"

namespace widgets {

void Label::Create(HWND parent, const std::wstring& text, int x, int y, const Style& style) {
    style_ = style;
    anchorX_ = x;
    anchorY_ = y;
    CreateWindowOf(L"KsLabel", parent, text, {x, y, 1, 1});
    FitToText();
}

void Label::FitToText() {
    const SIZE size = MeasureText(style_.font, Text(), DT_SINGLELINE | DT_NOPREFIX);
    // Empty text can measure 0 high, so the font's character height plus 3 is used instead: 14 at
    // 96 DPI for the default height of -11.
    const int height = size.cy > 0 ? size.cy : Scale(-style_.font.height) + Scale(3);
    // With right alignment the anchor is the right edge, so the window starts one text width to
    // the left of it.
    const int left = style_.alignRight ? Scale(anchorX_) - size.cx : Scale(anchorX_);
    ::SetWindowPos(Handle(), nullptr, left, Scale(anchorY_), size.cx, height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void Label::DpiChanged(int) {
    FitToText();
}

LRESULT Label::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTEXT) {
        // The default handling runs first, so Text() already returns the new text when the label
        // refits.
        const LRESULT result = Control::OnMessage(message, wParam, lParam);
        FitToText();
        return result;
    }
    // Mouse input passes through to the window underneath.
    if (message == WM_NCHITTEST) return HTTRANSPARENT;
    return Control::OnMessage(message, wParam, lParam);
}

Colour Label::TextColour() const {
    const Look& look = CurrentLook();
    const Colour own = style_.onToolbar ? look.toolButtonText : look.labelText;
    // A label's own colour gives way to high contrast, and where the look would make it
    // unreadable (a dark look).
    if (style_.colour && !HighContrast() &&
        ContrastRatio(*style_.colour, look.panelBackground) >= 4.5)
        return *style_.colour;
    return own;
}

void Label::Paint(HDC dc, const RECT& client) {
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, TextColour());
    const platform::SelectedObject font(dc, GetFont(style_.font));
    RECT r = client;
    const std::wstring text = Text();
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
                DT_SINGLELINE | DT_NOPREFIX | (style_.alignRight ? DT_RIGHT : DT_LEFT));
}

}  // namespace widgets
