// A strip under a chart naming its colours: a caption, then a swatch and a text for each
// colour, left to right in one line.
#pragma once

#include <string>
#include <vector>

#include "widgets/Control.h"
#include "widgets/Fonts.h"

namespace widgets {

struct LegendEntry {
    Colour colour;
    std::wstring text;
};

class LegendStrip : public Control {
  public:
    // Its height at 96 DPI.
    static constexpr int kHeight = 22;
    void Create(HWND parent, const Bounds& bounds, const FontSpec& font);
    void SetEntries(const std::wstring& caption, std::vector<LegendEntry> entries);
    const std::vector<LegendEntry>& Entries() const { return entries_; }

  protected:
    void Paint(HDC dc, const RECT& client) override;

  private:
    FontSpec font_;
    std::vector<LegendEntry> entries_;
};

}  // namespace widgets
