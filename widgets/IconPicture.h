// A picture showing an icon stretched to its bounds.
#pragma once

#include "widgets/Control.h"
#include "widgets/Glyphs.h"

namespace widgets {

class IconPicture : public Control {
  public:
    LONG AccessibleRole() const override { return ROLE_SYSTEM_GRAPHIC; }
    void Create(HWND parent, HICON icon, const Bounds& bounds);

  protected:
    void Paint(HDC dc, const RECT& client) override;

  private:
    HICON icon_ = nullptr;
};

// A picture showing one of the program's drawn glyphs.
class GlyphPicture : public Control {
  public:
    LONG AccessibleRole() const override { return ROLE_SYSTEM_GRAPHIC; }
    void Create(HWND parent, ToolGlyph glyph, const Bounds& bounds);

  protected:
    void Paint(HDC dc, const RECT& client) override;

  private:
    ToolGlyph glyph_ = ToolGlyph::ChartMagnifier;
};

}  // namespace widgets
