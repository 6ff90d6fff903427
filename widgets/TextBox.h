// The system's one-line edit box, for a short text the user types: in the page's font, scaled
// for the monitor's DPI, a tab stop; Enter in it may stand for a button beside it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "widgets/Control.h"
#include "widgets/Fonts.h"

namespace widgets {

class TextBox {
  public:
    // limit: the most characters the box takes.
    void Create(HWND parent, const Bounds& bounds, const FontSpec& font, size_t limit);
    HWND Handle() const { return hwnd_; }
    std::wstring Text() const;
    void SetText(const std::wstring& text);
    // What Enter does while the box has the focus.
    void OnEnter(std::function<void()> handler) { onEnter_ = std::move(handler); }

  private:
    static LRESULT CALLBACK Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR id, DWORD_PTR self);

    HWND hwnd_ = nullptr;
    std::function<void()> onEnter_;
};

}  // namespace widgets
