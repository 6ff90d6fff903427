/*
 * Provides a plain colour-filled container and the fill helpers shared by the other widgets. A
 * Panel stores a function that picks its colour from a look and applies it to CurrentLook at each
 * background paint, so after a look change it repaints in the new colour without being told again.
 * FillSolid and FrameSolid build a new brush on each call.
 */
#include "widgets/Panel.h"

#include "platform/Win32Owners.h"

namespace widgets {

Colour PageColour(const Look& look) {
    return look.pageBackground;
}
Colour PanelColour(const Look& look) {
    return look.panelBackground;
}

void FillSolid(HDC dc, const RECT& rect, Colour colour) {
    ::FillRect(dc, &rect, platform::SolidBrush(colour).Get());
}

void FrameSolid(HDC dc, const RECT& rect, Colour colour) {
    ::FrameRect(dc, &rect, platform::SolidBrush(colour).Get());
}

// GradientFill takes 16-bit channels, so each 8-bit value is shifted up by 8, which turns 255 into
// 0xFF00. The top colour sits at the top-left corner and the bottom colour at the bottom-right,
// and GRADIENT_FILL_RECT_V shades from top to bottom.
void FillVerticalGradient(HDC dc, const RECT& rect, Colour top, Colour bottom) {
    TRIVERTEX v[2] = {};
    v[0].x = rect.left;
    v[0].y = rect.top;
    v[0].Red = static_cast<COLOR16>(GetRValue(top) << 8);
    v[0].Green = static_cast<COLOR16>(GetGValue(top) << 8);
    v[0].Blue = static_cast<COLOR16>(GetBValue(top) << 8);
    v[1].x = rect.right;
    v[1].y = rect.bottom;
    v[1].Red = static_cast<COLOR16>(GetRValue(bottom) << 8);
    v[1].Green = static_cast<COLOR16>(GetGValue(bottom) << 8);
    v[1].Blue = static_cast<COLOR16>(GetBValue(bottom) << 8);
    // One rectangle, spanning vertex 0 to vertex 1.
    GRADIENT_RECT g{0, 1};
    ::GradientFill(dc, v, 2, &g, 1, GRADIENT_FILL_RECT_V);
}

void Panel::Create(HWND parent, const std::wstring& name, const Bounds& bounds, ColourOf colour,
                   bool visible) {
    colour_ = colour;
    // With visible false, WS_VISIBLE is left out, as PageControl does for its pages.
    CreateWindowOf(L"KsPanel", parent, name, bounds,
                   WS_CHILD | WS_CLIPCHILDREN | (visible ? WS_VISIBLE : 0), WS_EX_CONTROLPARENT);
}

void Panel::PaintBackground(HDC dc, const RECT& client) {
    // Create must have run first so that colour_ is set before any paint.
    FillSolid(dc, client, colour_(CurrentLook()));
}

}  // namespace widgets
