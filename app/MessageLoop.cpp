/*
 * Dispatches each message in a fixed order. First, Tab and Shift+Tab move focus across the form's
 * controls, unless the focused control wants Tab. Next comes the form's own key handler, then Alt
 * with a letter or digit as the form's accelerators. Only after these come translation and default
 * dispatch. Messages for windows outside the form skip the form's handling.
 */
#include "app/MessageLoop.h"

#include "app/FormSpandle.h"
#include "widgets/FocusNavigation.h"

namespace app {
namespace {

bool IsTabKey(const MSG& m) {
    // Ctrl+Tab is not a focus move. Bit 29 of lParam is set while Alt is down, so Alt+Tab is
    // excluded.
    if (m.wParam != VK_TAB || ::GetKeyState(VK_CONTROL) < 0) return false;
    // With nothing focused the window receives its keys as system keys, Alt or not.
    return m.message == WM_KEYDOWN || (m.message == WM_SYSKEYDOWN && !(m.lParam & (1 << 29)));
}

bool FocusWantsTab(const MSG& m) {
    HWND focus = ::GetFocus();
    if (!focus) return false;
    // The focused control answers WM_GETDLGCODE, as it would in a dialog, so an edit box or grid
    // that wants Tab keeps it.
    const LRESULT code =
        ::SendMessageW(focus, WM_GETDLGCODE, m.wParam, reinterpret_cast<LPARAM>(&m));
    return (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) != 0;
}

bool IsAltLetter(const MSG& m) {
    return m.message == WM_SYSKEYDOWN && (m.lParam & (1 << 29)) &&
           ((m.wParam >= 'A' && m.wParam <= 'Z') || (m.wParam >= '0' && m.wParam <= '9'));
}

bool BelongsTo(const TFormSpandle& form, HWND window) {
    return window && form.Handle() && (window == form.Handle() || ::IsChild(form.Handle(), window));
}

}  // namespace

bool DispatchOne(TFormSpandle& form, const MSG& message) {
    if (message.message == WM_QUIT) {
        ::PostQuitMessage(static_cast<int>(message.wParam));
        return false;
    }
    if (IsTabKey(message) && BelongsTo(form, message.hwnd) && !FocusWantsTab(message)) {
        widgets::MoveFocusByTab(form.Handle(), ::GetKeyState(VK_SHIFT) < 0);
        return true;
    }
    if (BelongsTo(form, message.hwnd) && form.HandleKey(message)) return true;
    if (IsAltLetter(message) && BelongsTo(form, message.hwnd) &&
        form.HandleAccelerator(static_cast<wchar_t>(message.wParam)))
        return true;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
    return true;
}

bool ProcessPendingMessages(TFormSpandle& form) {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        if (!DispatchOne(form, message)) return false;
    return true;
}

int RunMessageLoop(TFormSpandle& form) {
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) DispatchOne(form, message);
    // GetMessage returns zero on WM_QUIT, whose wParam is the exit code. A return of -1 on error
    // also ends the loop.
    return static_cast<int>(message.wParam);
}

}  // namespace app
