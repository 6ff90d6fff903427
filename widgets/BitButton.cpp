/*
 * Paints a push button with a gradient face, a frame in the look's border colour, and a glyph and
 * shadowed caption centred together. ContentWidth gives the same glyph, gap and caption width that
 * Paint centres, so a row can size the button from it. While pressed, the glyph and caption move
 * one pixel right and down.
 */
#include "widgets/BitButton.h"

#include "platform/Win32Owners.h"
#include "widgets/Dpi.h"
#include "widgets/Panel.h"
#include "widgets/Tooltip.h"

namespace widgets {

void BitButton::Create(HWND parent, const std::wstring& caption, ButtonGlyph glyph,
                       const Bounds& bounds, const FontSpec& font, bool visible) {
    glyph_ = glyph;
    font_ = font;
    CreateWindowOf(L"KsBitButton", parent, caption, bounds,
                   WS_CHILD | WS_TABSTOP | (visible ? WS_VISIBLE : 0));
}

void BitButton::SetHint(const std::wstring& hint) {
    // tooltip_ starts null. The handle AttachTooltip returns is kept and handed back to it on the
    // next call.
    tooltip_ = AttachTooltip(Handle(), hint, tooltip_);
}

int BitButton::ContentWidth() const {
    // The caption's shadow lies a pixel to the right.
    return Scale(16) + Scale(4) + MeasureText(font_, Text(), DT_SINGLELINE | DT_NOPREFIX).cx + 1;
}

void BitButton::Paint(HDC dc, const RECT& client) {
    const Look& look = CurrentLook();
    const bool enabled = Enabled();
    RECT face = client;
    // A disabled button under the mouse keeps its plain face.
    const Colour fill = enabled && Hot() ? look.buttonHot : look.buttonFace;
    FillVerticalGradient(dc, face, look.buttonFaceTop, fill);
    // The gradient covers the whole face, then the lower half of the inset face is overdrawn flat,
    // so the gradient shows only in the top half; the frame goes over the outer edge last.
    InflateRect(&face, -1, -1);
    FillSolid(dc, {face.left, face.top + (face.bottom - face.top) / 2, face.right, face.bottom},
              fill);
    FrameSolid(dc, client, look.buttonBorder);

    const std::wstring caption = Text();
    const SIZE text = MeasureText(font_, caption);
    const int glyph = Scale(16), gap = Scale(4);
    // The glyph's unshifted left edge centres the whole content: a 100-wide client with 61 of
    // content gives 19.
    int left = (client.right - ContentWidth()) / 2;
    const int shift = Pressed() ? 1 : 0;
    const int glyphTop = (client.bottom - glyph) / 2 + shift;
    DrawButtonGlyph(dc, glyph_, {left + shift, glyphTop, left + shift + glyph, glyphTop + glyph},
                    enabled, look.dark);
    // The shift is added here because left itself was never shifted, so the caption starts a glyph
    // and gap past the shifted glyph.
    left += glyph + gap + shift;
    // The extra pixel keeps the shadow's last column inside; top and bottom move with the shift so
    // DT_VCENTER centres the caption lower when pressed.
    RECT textRect{left, shift, left + text.cx + 1, client.bottom + shift};
    ::SetBkMode(dc, TRANSPARENT);
    const platform::SelectedObject font(dc, GetFont(font_));
    // The shadow is drawn first, so the caption lies over it.
    if (enabled) {
        RECT shadow = textRect;
        OffsetRect(&shadow, 1, 1);
        ::SetTextColor(dc, look.buttonTextShadow);
        ::DrawTextW(dc, caption.c_str(), -1, &shadow, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    ::SetTextColor(dc, enabled ? look.buttonText : look.buttonDisabledText);
    ::DrawTextW(dc, caption.c_str(), -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    RECT focus = client;
    InflateRect(&focus, -Scale(3), -Scale(3));
    // Draws only while the button has focus and focus rectangles are shown, 3 scaled pixels inside
    // the edge.
    DrawFocusRectangle(dc, focus);
}

}  // namespace widgets
