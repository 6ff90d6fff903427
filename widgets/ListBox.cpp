/*
 * Wraps a standard Win32 list box: Create takes bounds in 96-DPI units and scales them, while
 * SetPixelBounds takes pixels. The items are held only in the control, and Items and Selected read
 * them back by message.
 */
#include "widgets/ListBox.h"

#include <algorithm>

#include "widgets/Dpi.h"

namespace widgets {

void ListBox::Create(HWND parent, const Bounds& bounds, const FontSpec& font) {
    hwnd_ = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL |
                                  LBS_NOINTEGRALHEIGHT | LBS_NOTIFY,
                              Scale(bounds.x), Scale(bounds.y), Scale(bounds.width),
                              Scale(bounds.height), parent, nullptr, ::GetModuleHandleW(nullptr),
                              nullptr);
    ::SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(GetFont(font)), FALSE);
}

void ListBox::SetPixelBounds(const RECT& rect) {
    ::MoveWindow(hwnd_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

void ListBox::SetItems(const std::vector<std::wstring>& items, int selected) {
    ::SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(hwnd_, LB_RESETCONTENT, 0, 0);
    HDC dc = ::GetDC(hwnd_);
    // Text is measured with the list box's own font selected into its DC, so the widest item
    // matches what is drawn; the old object is put back before the DC is released.
    const HGDIOBJ old =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(hwnd_, WM_GETFONT, 0, 0)));
    LONG widest = 0;
    for (const std::wstring& item : items) {
        ::SendMessageW(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        SIZE size{};
        ::GetTextExtentPoint32W(dc, item.c_str(), static_cast<int>(item.size()), &size);
        widest = std::max(widest, size.cx);
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(hwnd_, dc);
    // A long path scrolls sideways instead of being cut off.
    ::SendMessageW(hwnd_, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + Scale(4)), 0);
    ::SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
    Select(selected);
    ::InvalidateRect(hwnd_, nullptr, TRUE);
}

std::vector<std::wstring> ListBox::Items() const {
    std::vector<std::wstring> items;
    const auto count = static_cast<int>(::SendMessageW(hwnd_, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const auto length = static_cast<int>(::SendMessageW(hwnd_, LB_GETTEXTLEN, i, 0));
        // One extra character holds the terminating null that LB_GETTEXT writes; a failed length
        // of -1 is treated as 0.
        std::wstring text(static_cast<size_t>(std::max(length, 0)) + 1, L'\0');
        ::SendMessageW(hwnd_, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(std::max(length, 0)));
        items.push_back(std::move(text));
    }
    return items;
}

// Returns LB_ERR, which is -1, when nothing is selected.
int ListBox::Selected() const {
    return static_cast<int>(::SendMessageW(hwnd_, LB_GETCURSEL, 0, 0));
}

// Passing -1 clears the selection.
void ListBox::Select(int row) {
    ::SendMessageW(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

}  // namespace widgets
