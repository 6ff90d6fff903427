// A one-line label of a fixed width, for values of any length beside other content: a text
// too wide for it is cut with an ellipsis and shown whole as the label's tooltip.
#pragma once

#include "widgets/Control.h"
#include "widgets/Fonts.h"

namespace widgets {

class ElidedLabel : public Control {
  public:
    LONG AccessibleRole() const override { return ROLE_SYSTEM_STATICTEXT; }
    // Where a text too wide loses characters: at its end, or in the middle of a path, which
    // keeps the drive or server and the last folder readable.
    enum class Cut { End, PathMiddle };
    struct Style {
        FontSpec font;
        Cut cut = Cut::End;
    };
    void Create(HWND parent, const std::wstring& text, const Bounds& column, const Style& style);
    // Whether the text is wider than the label, and so cut.
    bool Elided() const;
    // What the tooltip shows: the whole text while it is cut, else nothing.
    std::wstring TooltipText() const;

  protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Paint(HDC dc, const RECT& client) override;

  private:
    void UpdateTooltip();

    Style style_;
    HWND tooltip_ = nullptr;
};

}  // namespace widgets
