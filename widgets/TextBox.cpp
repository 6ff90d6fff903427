#include "widgets/TextBox.h"

#include "widgets/Dpi.h"

namespace widgets {

void TextBox::Create(HWND parent, const Bounds& bounds, const FontSpec& font, size_t limit) {
    hwnd_ = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, Scale(bounds.x),
                              Scale(bounds.y), Scale(bounds.width), Scale(bounds.height), parent,
                              nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ::SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(GetFont(font)), FALSE);
    ::SendMessageW(hwnd_, EM_SETLIMITTEXT, limit, 0);
}

std::wstring TextBox::Text() const {
    const int length = ::GetWindowTextLengthW(hwnd_);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    ::GetWindowTextW(hwnd_, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

void TextBox::SetText(const std::wstring& text) {
    ::SetWindowTextW(hwnd_, text.c_str());
}

}  // namespace widgets
