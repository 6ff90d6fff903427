/*
 * Paints a miniature of the main window in one numbered look: a title strip, a toolbar of five
 * glyphs with the first drawn hot, a page holding a button, a header and a grid with one selected
 * row, and a status bar. Create stores the skin number before the window is created, so any paint
 * already uses that look. Every coordinate is a 96-DPI length passed through Scale, and the lower
 * parts are measured up from the client height.
 */
#include "widgets/LookPreview.h"

#include "platform/Win32Owners.h"
#include "widgets/Dpi.h"
#include "widgets/Fonts.h"
#include "widgets/Glyphs.h"
#include "widgets/Looks.h"
#include "widgets/Panel.h"

namespace widgets {
namespace {

// Draws one line of text, vertically centred in r, with no background fill and with '&' printed as
// itself. It uses a fixed Arial font spec rather than the page's font.
void Caption(HDC dc, const std::wstring& text, RECT r, Colour colour, UINT align) {
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, colour);
    const platform::SelectedObject font(dc, GetFont({L"Arial", -11, true}));
    ::DrawTextW(dc, text.c_str(), -1, &r, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

}  // namespace

void LookPreview::Create(HWND parent, int skinNumber, const std::wstring& title,
                         const Bounds& bounds) {
    skin_ = skinNumber;
    CreateWindowOf(L"KsSkinPreview", parent, title, bounds);
}

// NumberedLook falls back to look 1 for a number outside 1 to 6, so a bad skin number still
// paints.
void LookPreview::Paint(HDC dc, const RECT& client) {
    const Look& look = NumberedLook(skin_);
    // Each length scaled on its own: at 150 % a scaled unit of 1 would round to 2.
    const int w = client.right, h = client.bottom;
    FillSolid(dc, client, look.formBackground);
    const RECT title{0, 0, w, Scale(16)};
    FillVerticalGradient(dc, title, look.toolbarBottom, look.tabHighlight);
    Caption(dc, Text(), {Scale(6), 0, w, Scale(16)}, RGB(255, 255, 255), DT_LEFT);
    const RECT bar{0, Scale(16), w, Scale(40)};
    FillVerticalGradient(dc, bar, look.toolbarTop, look.toolbarBottom);
    const ToolGlyph glyphs[] = {ToolGlyph::ChartMagnifier, ToolGlyph::Tools, ToolGlyph::LetterA,
                                ToolGlyph::QuestionMark, ToolGlyph::Door};
    // Slots are 26 units apart, starting 4 units in. For slot 2, the whole sum 4 + 52 = 56 is
    // scaled at once, so at 150 % x is Scale(56).
    for (int i = 0; i < 5; ++i) {
        const int x = Scale(4 + i * 26);
        // Only the first button is shown hot, with its frame reaching 2 units past the glyph on
        // each side.
        if (i == 0) {
            const RECT hot{x - Scale(2), Scale(17), x + Scale(22), Scale(39)};
            FillVerticalGradient(dc, hot, look.toolButtonHotTop, look.toolButtonHotBottom);
            FrameSolid(dc, hot, look.toolButtonFrame);
        }
        DrawToolGlyph(dc, glyphs[i], {x, Scale(18), x + Scale(20), Scale(38)}, true);
    }
    // The page fills the area from the toolbar's bottom (40) down to 12 units above the bottom,
    // where the status bar begins.
    const RECT page{0, Scale(40), w, h - Scale(12)};
    FillSolid(dc, page, look.pageBackground);
    const RECT button{Scale(8), Scale(46), Scale(76), Scale(62)};
    FillVerticalGradient(dc, button, look.buttonFaceTop, look.buttonFace);
    FrameSolid(dc, button, look.buttonBorder);
    Caption(dc, L"分析", button, look.buttonText, DT_CENTER);
    const RECT header{Scale(84), Scale(46), w - Scale(6), Scale(58)};
    FillSolid(dc, header, look.headerBackground);
    FrameSolid(dc, header, look.groupFrame);
    const RECT grid{Scale(84), Scale(58), w - Scale(6), h - Scale(14)};
    FillSolid(dc, grid, look.gridBackground);
    // A single selected row, starting 2 units below the header's bottom.
    const RECT row{Scale(84), Scale(60), w - Scale(6), Scale(70)};
    FillSolid(dc, row, look.selection);
    const RECT status{0, h - Scale(12), w, h};
    FillVerticalGradient(dc, status, look.statusTop, look.statusBottom);
    FrameSolid(dc, status, look.statusFrame);
    // The outer frame is drawn last, so no fill covers it.
    FrameSolid(dc, client, look.statusFrame);
}

}  // namespace widgets
