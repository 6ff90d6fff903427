/*
 * Draws a one-line caption cut with an ellipsis, and keeps a tooltip in step with whether the text
 * is cut. Create stores the style, makes the window, then sets its height to one line of the font.
 * Each WM_SETTEXT or WM_SIZE goes to the base first and is then measured again, so the tooltip
 * follows the current text and width.
 */
#include "widgets/ElidedLabel.h"

#include <commctrl.h>

#include "platform/Win32Owners.h"
#include "widgets/Tooltip.h"

namespace widgets {

void ElidedLabel::Create(HWND parent, const std::wstring& text, const Bounds& column,
                         const Style& style) {
    style_ = style;
    CreateWindowOf(L"KsElidedLabel", parent, text, column);
    // As tall as a line of the font, whatever the text.
    const int height = MeasureText(style_.font, L"Ag路", DT_SINGLELINE).cy;
    RECT r{};
    ::GetWindowRect(Handle(), &r);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    ::SetWindowPos(Handle(), nullptr, r.left, r.top, r.right - r.left, height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateTooltip();
}

bool ElidedLabel::Elided() const {
    // Measured in the style's font and compared with the client width; DT_NOPREFIX matches Paint,
    // so an ampersand is measured as it is drawn.
    return MeasureText(style_.font, Text(), DT_SINGLELINE | DT_NOPREFIX).cx > ClientRect().right;
}

std::wstring ElidedLabel::TooltipText() const {
    if (!tooltip_) return L"";
    // The tooltip holds this label's text or nothing.
    std::wstring text(Text().size() + 1, L'\0');
    TOOLINFOW info{};
    info.cbSize = sizeof info;
    info.hwnd = Handle();
    info.uId = reinterpret_cast<UINT_PTR>(Handle());
    info.lpszText = text.data();
    ::SendMessageW(tooltip_, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&info));
    // The buffer fits the label's text plus a terminator, and it is cut at the first null, so an
    // empty tooltip gives an empty string.
    text.resize(::wcslen(text.c_str()));
    return text;
}

void ElidedLabel::UpdateTooltip() {
    const bool elided = Elided();
    // With no cut and no tooltip yet, nothing is made; once a tooltip exists it is kept and given
    // an empty text instead.
    if (!elided && !tooltip_) return;
    tooltip_ = AttachTooltip(Handle(), elided ? Text() : std::wstring(), tooltip_);
}

LRESULT ElidedLabel::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTEXT || message == WM_SIZE) {
        // The base runs first, so the new text or size is in place before Elided measures it.
        const LRESULT result = Control::OnMessage(message, wParam, lParam);
        UpdateTooltip();
        return result;
    }
    return Control::OnMessage(message, wParam, lParam);
}

void ElidedLabel::Paint(HDC dc, const RECT& client) {
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, CurrentLook().labelText);
    const platform::SelectedObject font(dc, GetFont(style_.font));
    RECT r = client;
    const std::wstring text = Text();
    // Anything but PathMiddle cuts at the end.
    const UINT cut = style_.cut == Cut::PathMiddle ? DT_PATH_ELLIPSIS : DT_END_ELLIPSIS;
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
                DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | cut);
}

}  // namespace widgets
