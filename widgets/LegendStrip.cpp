/*
 * SetEntries stores the caption and entries and asks for a repaint. Paint lays everything out left
 * to right from one cursor x, moving it after each text by the text's measured width plus two
 * gaps, and after each swatch by one swatch plus half a gap.
 */
#include "widgets/LegendStrip.h"

#include "platform/Win32Owners.h"
#include "widgets/Dpi.h"
#include "widgets/Panel.h"

namespace widgets {

void LegendStrip::Create(HWND parent, const Bounds& bounds, const FontSpec& font) {
    font_ = font;
    CreateWindowOf(L"KsLegendStrip", parent, L"", bounds);
}

void LegendStrip::SetEntries(const std::wstring& caption, std::vector<LegendEntry> entries) {
    entries_ = std::move(entries);
    SetText(caption);
    Invalidate();
}

void LegendStrip::Paint(HDC dc, const RECT& client) {
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, CurrentLook().labelText);
    const platform::SelectedObject font(dc, GetFont(font_));
    const int gap = Scale(6), swatch = Scale(12);
    const int middle = (client.top + client.bottom) / 2;
    int x = gap;
    auto text = [&](const std::wstring& words) {
        RECT r{x, client.top, client.right, client.bottom};
        ::DrawTextW(dc, words.c_str(), static_cast<int>(words.size()), &r,
                    DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        x += MeasureText(font_, words).cx + 2 * gap;
    };
    text(Text());
    for (const LegendEntry& e : entries_) {
        // A square of 12 scaled pixels centred vertically, filled grey and then filled again,
        // inset by 1 pixel, with the entry's colour; this leaves a grey border.
        const RECT box{x, middle - swatch / 2, x + swatch, middle + swatch / 2};
        FillSolid(dc, box, Rgb(128, 128, 128));
        FillSolid(dc, {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, e.colour);
        x += swatch + gap / 2;
        text(e.text);
    }
}

}  // namespace widgets
