// The system's list box, for a short list of texts the user picks one of: in the page's font,
// scaled for the monitor's DPI, a tab stop.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "widgets/Control.h"
#include "widgets/Fonts.h"

namespace widgets {

class ListBox {
  public:
    void Create(HWND parent, const Bounds& bounds, const FontSpec& font);
    HWND Handle() const { return hwnd_; }
    void SetPixelBounds(const RECT& rect);
    // The texts in this order; the selection moves to the given row (none: -1).
    void SetItems(const std::vector<std::wstring>& items, int selected = -1);
    std::vector<std::wstring> Items() const;
    int Selected() const;  // -1: none
    void Select(int row);

  private:
    HWND hwnd_ = nullptr;
};

}  // namespace widgets
