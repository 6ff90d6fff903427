/*
 * Wraps the system's EDIT control. Create builds it at DPI-scaled bounds, sets its font and
 * character limit, then subclasses it with this object's address as reference data. Subclass uses
 * that address to reach onEnter_, so the TextBox must stay at one address while its window exists.
 */
#include "widgets/TextBox.h"

#include <commctrl.h>

#include "widgets/Dpi.h"

namespace widgets {

void TextBox::Create(HWND parent, const Bounds& bounds, const FontSpec& font, size_t limit) {
    hwnd_ = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, Scale(bounds.x),
                              Scale(bounds.y), Scale(bounds.width), Scale(bounds.height), parent,
                              nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(GetFont(font)), FALSE);
    ::SendMessageW(hwnd_, EM_SETLIMITTEXT, limit, 0);
    ::SetWindowSubclass(hwnd_, &TextBox::Subclass, 1, reinterpret_cast<DWORD_PTR>(this));
}

// Enter is the box's own key while it has a handler: the edit box would only beep.
LRESULT CALLBACK TextBox::Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                   DWORD_PTR self) {
    const auto& handler = reinterpret_cast<TextBox*>(self)->onEnter_;
    // In WM_GETDLGCODE and WM_KEYDOWN, wParam is a virtual key; in WM_CHAR it is the character,
    // and Enter's character code equals VK_RETURN. Without a handler, Enter goes on as usual.
    const bool enter = wParam == VK_RETURN && handler;
    // Asking for all keys keeps the dialog manager from taking Enter for itself, for instance for
    // a default button.
    if (message == WM_GETDLGCODE && enter)
        return ::DefSubclassProc(hwnd, message, wParam, lParam) | DLGC_WANTALLKEYS;
    // Swallowing the character stops the edit box's beep.
    if (message == WM_CHAR && enter) return 0;
    if (message == WM_KEYDOWN && enter) {
        const std::function<void()> run = handler;  // the handler may replace it
        run();
        return 0;
    }
    // The subclass is removed on the window's last message.
    if (message == WM_NCDESTROY) ::RemoveWindowSubclass(hwnd, &TextBox::Subclass, 1);
    return ::DefSubclassProc(hwnd, message, wParam, lParam);
}

std::wstring TextBox::Text() const {
    const int length = ::GetWindowTextLengthW(hwnd_);
    // One extra character holds the terminator that GetWindowTextW writes; the resize then drops
    // it.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    ::GetWindowTextW(hwnd_, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

void TextBox::SetText(const std::wstring& text) {
    ::SetWindowTextW(hwnd_, text.c_str());
}

}  // namespace widgets
