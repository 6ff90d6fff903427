/*
 * A label that behaves as a link: it is a tab stop, keeps two scaled pixels of extra room right
 * and below for its focus rectangle, and hands its address to the platform's shell service on a
 * click, Enter, Space, BM_CLICK or a reader's default action. Opening marks the label visited,
 * which switches its text colour and adds the traversed state readers hear. A mouse click opens
 * only when the button goes up after going down on this label.
 */
#include "widgets/UrlLabel.h"

#include "platform/Services.h"
#include "widgets/Dpi.h"
#include "widgets/Tooltip.h"

namespace widgets {

void UrlLabel::Create(HWND parent, const std::wstring& caption, int x, int y, const Style& style) {
    Label::Create(parent, caption, x, y, style);
    SetTabStop(true);
    MakeRoomForFocusRectangle();
}

// A little room right of and below the text, which stays where it is.
void UrlLabel::MakeRoomForFocusRectangle() {
    // Grows from the size the label has just fitted itself to, so this must run after each refit:
    // creation, new text and a DPI change.
    const RECT r = ClientRect();
    ::SetWindowPos(Handle(), nullptr, 0, 0, r.right + Scale(2), r.bottom + Scale(2),
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void UrlLabel::DpiChanged(int oldDpi) {
    Label::DpiChanged(oldDpi);
    MakeRoomForFocusRectangle();
}

void UrlLabel::SetHint(const std::wstring& hint) {
    tooltip_ = AttachTooltip(Handle(), hint, tooltip_);
}

void UrlLabel::Open() {
    visited_ = true;
    Invalidate();
    // The application's own window owns it, as the shell's default action.
    platform::Current().ShellExecute(nullptr, L"", address_, SW_SHOWNORMAL);
}

void UrlLabel::Paint(HDC dc, const RECT& client) {
    Label::Paint(dc, client);
    DrawFocusRectangle(dc, client);
}

Colour UrlLabel::TextColour() const {
    return visited_ ? CurrentLook().linkVisited : CurrentLook().linkText;
}

LRESULT UrlLabel::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETTEXT: {
            const LRESULT result = Label::OnMessage(message, wParam, lParam);
            MakeRoomForFocusRectangle();  // the label has fitted itself to the new text
            return result;
        }
        // Claiming the whole window as client area keeps mouse and cursor messages coming to this
        // label instead of letting them pass through.
        case WM_NCHITTEST:
            return HTCLIENT;
        case WM_SETCURSOR:
            ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        // Focus moves on press so Enter and Space work next; pressed_ makes a button-up that
        // follows no press here do nothing.
        case WM_LBUTTONDOWN:
            ::SetFocus(Handle());
            pressed_ = true;
            return 0;
        case WM_LBUTTONUP:
            if (pressed_) {
                pressed_ = false;
                Open();
            }
            return 0;
        case BM_CLICK:
            Open();
            return 0;
        // Reported as a button so dialog navigation treats it as one.
        case WM_GETDLGCODE:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case WM_KEYDOWN:
            if (wParam != VK_RETURN && wParam != VK_SPACE) break;
            // Bit 30 of lParam is the key's previous state, set on auto-repeat.
            if (!(lParam & (1 << 30))) Open();  // once, not again while the key repeats
            return 0;
        default:
            break;
    }
    return Label::OnMessage(message, wParam, lParam);
}

AccessibleFacts UrlLabel::AccessibleDescription(LONG part) const {
    AccessibleFacts item = Label::AccessibleDescription(part);
    // Parts other than the label itself keep the label's description.
    if (part != CHILDID_SELF) return item;
    item.role = ROLE_SYSTEM_LINK;
    item.value = address_;
    item.action = L"打开";
    item.state = (item.state & ~STATE_SYSTEM_READONLY) | STATE_SYSTEM_LINKED;
    if (visited_) item.state |= STATE_SYSTEM_TRAVERSED;
    return item;
}

bool UrlLabel::AccessibleDoDefaultAction(LONG part) {
    // A disabled label refuses the action.
    if (part != CHILDID_SELF || !Enabled()) return false;
    Open();
    return true;
}

}  // namespace widgets
