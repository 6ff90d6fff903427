// The system's one-line edit box, for a short text the user types: in the page's font, scaled
// for the monitor's DPI, a tab stop.
#pragma once

#include <windows.h>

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

  private:
    HWND hwnd_ = nullptr;
};

}  // namespace widgets
