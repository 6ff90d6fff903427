/*
 * Draws the program's glyphs and radar screen with GDI+ into a box of any size. Each public entry
 * point first fits a 32-unit square (100 units for the radar) to the box with FitUnits; the shape
 * painters then work in those units. Glyph shapes take their colours from Tone, which uses an Ink
 * to grey them when disabled or to lift dark colours on a dark face. Tool glyphs pass a plain bool
 * that converts to an Ink with no dark face, so only button glyphs get the lift. The question mark
 * and letter A badges are filled with GDI+, and their letters are then drawn with GDI on the same
 * DC.
 */
#include "widgets/Glyphs.h"

#include <algorithm>
#include <cmath>

#include "platform/Win32Owners.h"
#include "widgets/Gdiplus.h"

namespace widgets {
namespace {

using namespace Gdiplus;

// How a glyph is inked: disabled glyphs keep their shapes in greys of the same brightness, and
// on a dark face colours without a bright channel are lifted halfway to white, so that every
// stroke shows.
struct Ink {
    // The constructor is not explicit, so painters that take a bool can pass it straight to Tone
    // or Folder as an Ink whose dark flag is false.
    Ink(bool enabledNow, bool onDarkFace = false) : enabled(enabledNow), dark(onDarkFace) {}
    bool enabled;
    bool dark;
};

Color Tone(BYTE r, BYTE g, BYTE b, Ink ink, BYTE a = 255) {
    // Weighted brightness from 0 to 255, with weights 30, 59 and 11 summing to 100; for (220, 60,
    // 60) it is (6600 + 3540 + 660) / 100 = 108.
    const int luma = (r * 30 + g * 59 + b * 11) / 100;
    if (!ink.enabled) {
        // Maps brightness 0..255 onto greys 160..240, so disabled strokes stay light but keep
        // their relative shades; a luma of 108 gives 160 + 8640 / 255 = 160 + 33 = 193.
        const BYTE y = static_cast<BYTE>(160 + luma * 80 / 255);
        return Color(a, y, y, y);
    }
    // A dark face changes an enabled colour only when no channel reaches 180; (220, 60, 60) is
    // kept as is because its red is 220.
    if (!ink.dark || std::max({r, g, b}) >= 180) return Color(a, r, g, b);
    // Moves each channel halfway to 255 with integer halving, so (40, 90, 170) becomes (147, 172,
    // 212).
    const auto lift = [](BYTE c) { return static_cast<BYTE>(c + (255 - c) / 2); };
    return Color(a, lift(r), lift(g), lift(b));
}

// Drawing happens in a square of `units` units fitted into the box.
void FitUnits(Graphics& g, const RECT& box, float units) {
    // GDI+ prepends these by default, so points are scaled first and then shifted: unit (32, 32)
    // in a 16-pixel box at (100, 50) lands at (116, 66). The x and y axes scale separately, so a
    // box that is not square stretches the glyph.
    g.TranslateTransform(static_cast<REAL>(box.left), static_cast<REAL>(box.top));
    g.ScaleTransform((box.right - box.left) / units, (box.bottom - box.top) / units);
}

void Magnifier(Graphics& g, float cx, float cy, float r, Ink on) {
    // The lens is centred on (cx, cy) with radius r, and every size follows r. The handle is drawn
    // first and runs down-right from 0.7 r to 1.75 r along both axes, so the rim covers its inner
    // end.
    Pen handle(Tone(90, 60, 30, on), r * 0.55f);
    handle.SetStartCap(LineCapRound);
    handle.SetEndCap(LineCapRound);
    g.DrawLine(&handle, cx + r * 0.7f, cy + r * 0.7f, cx + r * 1.75f, cy + r * 1.75f);
    // Alpha 200 leaves the lens slightly see-through, so in ChartMagnifier the bars show under it.
    SolidBrush lens(Tone(200, 235, 255, on, 200));
    g.FillEllipse(&lens, cx - r, cy - r, 2 * r, 2 * r);
    Pen rim(Tone(40, 80, 160, on), r * 0.3f);
    g.DrawEllipse(&rim, cx - r, cy - r, 2 * r, 2 * r);
}

void BarChart(Graphics& g, bool on) {
    const float heights[] = {10, 18, 14, 24};
    const Color colours[] = {Tone(220, 60, 60, on), Tone(60, 170, 70, on), Tone(60, 110, 220, on),
                             Tone(240, 170, 40, on)};
    for (int i = 0; i < 4; ++i) {
        SolidBrush b(colours[i]);
        // Four bars, each 5 units wide, at x = 3, 9.5, 16 and 22.5, all standing on y = 29; the
        // axis at y = 29.5 runs under all of them.
        g.FillRectangle(&b, 3.0f + i * 6.5f, 29.0f - heights[i], 5.0f, heights[i]);
    }
    Pen axis(Tone(80, 80, 80, on), 1.2f);
    g.DrawLine(&axis, 2.0f, 29.5f, 30.0f, 29.5f);
}

struct Stroke {
    float x1, y1, x2, y2;
};

// A cross or a plus: two thick strokes with round ends.
void TwoStrokes(Graphics& g, const Color& colour, const Stroke& first, const Stroke& second) {
    Pen pen(colour, 6.0f);
    pen.SetStartCap(LineCapRound);
    pen.SetEndCap(LineCapRound);
    for (const Stroke& s : {first, second}) g.DrawLine(&pen, s.x1, s.y1, s.x2, s.y2);
}

void Diskette(Graphics& g, Ink on) {
    SolidBrush body(Tone(40, 90, 170, on));
    g.FillRectangle(&body, 5.0f, 5.0f, 22.0f, 22.0f);
    SolidBrush shutter(Tone(200, 205, 215, on));
    g.FillRectangle(&shutter, 10.0f, 5.0f, 12.0f, 8.0f);
    SolidBrush label(Tone(250, 250, 250, on));
    g.FillRectangle(&label, 8.0f, 17.0f, 16.0f, 10.0f);
}

// An older, smaller bar beside a newer, taller one.
void CompareBars(Graphics& g, Ink on) {
    SolidBrush before(Tone(150, 150, 160, on));
    g.FillRectangle(&before, 6.0f, 15.0f, 8.0f, 13.0f);
    SolidBrush after(Tone(220, 90, 40, on));
    g.FillRectangle(&after, 18.0f, 6.0f, 8.0f, 22.0f);
    Pen axis(Tone(80, 80, 80, on), 1.2f);
    g.DrawLine(&axis, 3.0f, 28.5f, 29.0f, 28.5f);
}

void HardDisk(Graphics& g, Ink on) {
    // The gradient runs from y 8 to y 26, just beyond the body's 9 to 24, so the fill shades from
    // light at the top to dark at the bottom.
    LinearGradientBrush body(PointF(0, 8), PointF(0, 26), Tone(235, 235, 240, on),
                             Tone(150, 150, 165, on));
    g.FillRectangle(&body, 3.0f, 9.0f, 26.0f, 15.0f);
    Pen frame(Tone(90, 90, 100, on), 1.0f);
    g.DrawRectangle(&frame, 3.0f, 9.0f, 26.0f, 15.0f);
    SolidBrush led(Tone(40, 200, 60, on));
    g.FillEllipse(&led, 23.0f, 18.0f, 3.0f, 3.0f);
    Pen slot(Tone(110, 110, 120, on), 1.0f);
    g.DrawLine(&slot, 6.0f, 20.0f, 18.0f, 20.0f);
}

// Every drive: two disks stacked.
void TwoDisks(Graphics& g, Ink on) {
    // Shifts the drawing up 7 units for the first disk (y 2 to 17) and then down 14 for the second
    // (y 16 to 31); the last shift brings the net move back to zero, which leaves the caller's
    // transform as it was.
    g.TranslateTransform(0.0f, -7.0f);
    HardDisk(g, on);
    g.TranslateTransform(0.0f, 14.0f);
    HardDisk(g, on);
    g.TranslateTransform(0.0f, -7.0f);
}

void House(Graphics& g, bool on) {
    PointF roof[] = {PointF(2, 16), PointF(16, 3), PointF(30, 16)};
    SolidBrush roofBrush(Tone(200, 50, 40, on));
    g.FillPolygon(&roofBrush, roof, 3);
    SolidBrush wall(Tone(245, 225, 170, on));
    g.FillRectangle(&wall, 6.0f, 15.0f, 20.0f, 14.0f);
    SolidBrush door(Tone(120, 80, 40, on));
    g.FillRectangle(&door, 13.5f, 20.0f, 5.0f, 9.0f);
    Pen edge(Tone(110, 60, 30, on), 1.0f);
    g.DrawRectangle(&edge, 6.0f, 15.0f, 20.0f, 14.0f);
}

// Draws only the coloured disk or square; BadgeLetter puts the letter on it after the GDI+ drawing
// is finished.
void Badge(Graphics& g, Color fill, bool round) {
    SolidBrush disk(fill);
    if (round)
        g.FillEllipse(&disk, 2.0f, 2.0f, 28.0f, 28.0f);
    else
        g.FillRectangle(&disk, 3.0f, 3.0f, 26.0f, 26.0f);
}

// Letters are drawn with GDI, whose font mapper always finds a face; GDI+ may not.
void BadgeLetter(HDC dc, const RECT& box, const wchar_t* letter, COLORREF ink) {
    // The letter is three quarters of the box height, passed as a negative value so that it is the
    // character height: a 32-pixel box gives a 24-pixel letter.
    const int height = (box.bottom - box.top) * 3 / 4;
    const platform::GdiObject<HFONT> font(::CreateFontW(-height, 0, 0, 0, FW_BOLD, 0, 0, 0,
                                                        DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY,
                                                        0, L"Arial"));
    // Declared after font, so C++ destroys it before font.
    const platform::SelectedObject selected(dc, font.Get());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ink);
    RECT r = box;
    ::DrawTextW(dc, letter, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// Two arcs of 130 degrees on a circle of radius 11 around (16, 16), starting at 200 and 20
// degrees, each ending in an arrowhead. GDI+ angles run clockwise from the positive x axis, which
// matches cos and sin with y pointing down.
void CirclingArrows(Graphics& g, bool on) {
    for (int i = 0; i < 2; ++i) {
        Pen arc(Tone(40, 170, 60, on), 3.5f);
        const float start = i == 0 ? 200.0f : 20.0f;
        g.DrawArc(&arc, 5.0f, 5.0f, 22.0f, 22.0f, start, 130.0f);
        // The angle at the arc's end, in radians: 330 degrees for the first arc and 150 for the
        // second.
        const float a = (start + 130.0f) * 3.14159265f / 180.0f;
        const float x = 16 + 11 * std::cos(a), y = 16 + 11 * std::sin(a);
        const float tx = -std::sin(a), ty = std::cos(a);  // direction of travel
        // The tip lies 5 units ahead along the direction of travel, and the base corners lie 4.5
        // units to either side across it; for the first arc the end is near (25.5, 10.5) and the
        // tip near (28, 14.8).
        PointF head[] = {PointF(x + tx * 5, y + ty * 5), PointF(x - ty * 4.5f, y + tx * 4.5f),
                         PointF(x + ty * 4.5f, y - tx * 4.5f)};
        SolidBrush b(Tone(40, 170, 60, on));
        g.FillPolygon(&b, head, 3);
    }
}

// A grey shaft running from lower left to upper right with a round jaw at its top end, crossed
// along the other diagonal by a red handle with a round outer end and a darker blade.
void Tools(Graphics& g, bool on) {
    Pen shaft(Tone(150, 150, 160, on), 3.0f);
    g.DrawLine(&shaft, 8.0f, 24.0f, 24.0f, 8.0f);
    SolidBrush jaw(Tone(150, 150, 160, on));
    g.FillEllipse(&jaw, 20.0f, 3.0f, 9.0f, 9.0f);
    Pen handle(Tone(220, 60, 40, on), 5.0f);
    handle.SetStartCap(LineCapRound);
    g.DrawLine(&handle, 6.0f, 6.0f, 15.0f, 15.0f);
    Pen blade(Tone(110, 110, 120, on), 2.0f);
    g.DrawLine(&blade, 15.0f, 15.0f, 27.0f, 27.0f);
}

// The back is a tab (3 to 15 across, 8 to 12 down) plus a body (3 to 29 across, 11 to 27 down).
// The lighter front covers the body from y 14 when closed; when open it is a slanted flap whose
// top edge is shifted 4 units to the right.
void Folder(Graphics& g, Ink on, bool open) {
    SolidBrush back(Tone(220, 170, 50, on));
    g.FillRectangle(&back, 3.0f, 8.0f, 12.0f, 4.0f);
    g.FillRectangle(&back, 3.0f, 11.0f, 26.0f, 16.0f);
    SolidBrush front(Tone(250, 210, 90, on));
    if (open) {
        PointF flap[] = {PointF(7, 15), PointF(31, 15), PointF(27, 27), PointF(3, 27)};
        g.FillPolygon(&front, flap, 4);
    } else {
        g.FillRectangle(&front, 3.0f, 14.0f, 26.0f, 13.0f);
    }
}

void FolderPlus(Graphics& g, bool on) {
    Folder(g, on, false);
    Pen plus(Tone(30, 170, 50, on), 3.5f);
    // The plus is centred at (22, 23), over the folder's lower right corner, and reaches past the
    // folder's bottom edge at 27.
    g.DrawLine(&plus, 22.0f, 17.0f, 22.0f, 29.0f);
    g.DrawLine(&plus, 16.0f, 23.0f, 28.0f, 23.0f);
}

void Door(Graphics& g, bool on) {
    SolidBrush frame(Tone(120, 80, 40, on));
    g.FillRectangle(&frame, 4.0f, 3.0f, 16.0f, 27.0f);
    SolidBrush leaf(Tone(190, 130, 70, on));
    PointF open[] = {PointF(6, 5), PointF(15, 7), PointF(15, 30), PointF(6, 28)};
    g.FillPolygon(&leaf, open, 4);
    Pen arrow(Tone(220, 30, 30, on), 3.0f);
    g.DrawLine(&arrow, 16.0f, 16.0f, 27.0f, 16.0f);
    PointF head[] = {PointF(31, 16), PointF(25, 11), PointF(25, 21)};
    SolidBrush red(Tone(220, 30, 30, on));
    g.FillPolygon(&red, head, 3);
}

// Draws tool shapes with GDI+ only; for QuestionMark and LetterA this draws just the badge, and
// DrawToolGlyph adds the letter.
void DrawToolShape(Graphics& g, ToolGlyph glyph, bool on) {
    switch (glyph) {
        case ToolGlyph::ChartMagnifier:
            BarChart(g, on);
            Magnifier(g, 13.0f, 12.0f, 7.0f, on);
            break;
        case ToolGlyph::HardDisk:
            HardDisk(g, on);
            break;
        case ToolGlyph::House:
            House(g, on);
            break;
        case ToolGlyph::QuestionMark:
            Badge(g, Tone(40, 110, 220, on), true);
            break;
        case ToolGlyph::CirclingArrows:
            CirclingArrows(g, on);
            break;
        case ToolGlyph::Tools:
            Tools(g, on);
            break;
        case ToolGlyph::FolderPlus:
            FolderPlus(g, on);
            break;
        case ToolGlyph::Door:
            Door(g, on);
            break;
        case ToolGlyph::LetterA:
            Badge(g, Tone(220, 235, 255, on), false);
            break;
    }
}

}  // namespace

void DrawToolGlyph(HDC dc, ToolGlyph glyph, const RECT& box, bool on) {
    {
        SmoothGraphics sg(dc);
        Graphics& g = sg.g;
        FitUnits(g, box, 32.0f);
        DrawToolShape(g, glyph, on);
    }
    // The question mark is white whether or not the glyph is enabled; only the A turns grey when
    // disabled.
    if (glyph == ToolGlyph::QuestionMark) BadgeLetter(dc, box, L"?", RGB(255, 255, 255));
    if (glyph == ToolGlyph::LetterA)
        BadgeLetter(dc, box, L"A", on ? RGB(30, 80, 200) : RGB(140, 140, 140));
}

void DrawButtonGlyph(HDC dc, ButtonGlyph glyph, const RECT& box, bool enabled, bool onDark) {
    // Unlike tool glyphs, button glyphs honour onDark through this Ink.
    const Ink on(enabled, onDark);
    SmoothGraphics sg(dc);
    Graphics& g = sg.g;
    FitUnits(g, box, 32.0f);
    switch (glyph) {
        case ButtonGlyph::OpenFolder:
            Folder(g, on, true);
            break;
        case ButtonGlyph::Magnifier:
            Magnifier(g, 12.0f, 12.0f, 8.5f, on);
            break;
        case ButtonGlyph::Cross:
            TwoStrokes(g, Tone(220, 30, 30, on), {7.0f, 7.0f, 25.0f, 25.0f},
                       {25.0f, 7.0f, 7.0f, 25.0f});
            break;
        case ButtonGlyph::Plus:
            TwoStrokes(g, Tone(30, 150, 30, on), {16.0f, 6.0f, 16.0f, 26.0f},
                       {6.0f, 16.0f, 26.0f, 16.0f});
            break;
        case ButtonGlyph::Diskette:
            Diskette(g, on);
            break;
        case ButtonGlyph::Compare:
            CompareBars(g, on);
            break;
        case ButtonGlyph::Drives:
            TwoDisks(g, on);
            break;
    }
}

// Draws in a 100-unit square: a dark green disk of radius 48 around (50, 50), a fading beam trail
// clipped to that disk, three range rings, cross hairs, two fixed echo dots and a rim.
void DrawRadar(HDC dc, const RECT& box, float sweep) {
    SmoothGraphics sg(dc);
    Graphics& g = sg.g;
    FitUnits(g, box, 100.0f);
    SolidBrush screen(Color(255, 6, 40, 12));
    g.FillEllipse(&screen, 2.0f, 2.0f, 96.0f, 96.0f);
    GraphicsPath disk;
    disk.AddEllipse(2.0f, 2.0f, 96.0f, 96.0f);
    g.SetClip(&disk);
    // Slice i covers the 3 degrees from sweep - 90 - 3(i + 1) to sweep - 90 - 3i, so the trail
    // spans 72 degrees behind the beam. The -90 puts a sweep of 0 at twelve o'clock, because GDI+
    // measures angles clockwise from three o'clock.
    for (int i = 0; i < 24; ++i) {  // the afterglow trailing the beam
        // Alpha falls by 6 per slice, from 150 next to the beam down to 12 at the far end of the
        // trail.
        SolidBrush glow(Color(static_cast<BYTE>(150 - i * 6), 60, 255, 90));
        g.FillPie(&glow, 2.0f, 2.0f, 96.0f, 96.0f, sweep - 90.0f - (i + 1) * 3.0f, 3.0f);
    }
    g.ResetClip();
    Pen ring(Color(255, 40, 190, 70), 1.2f);
    // Rings of radius 16, 32 and 48 around the centre; the outermost ring matches the edge of the
    // screen.
    for (float r : {16.0f, 32.0f, 48.0f}) g.DrawEllipse(&ring, 50 - r, 50 - r, 2 * r, 2 * r);
    g.DrawLine(&ring, 50.0f, 2.0f, 50.0f, 98.0f);
    g.DrawLine(&ring, 2.0f, 50.0f, 98.0f, 50.0f);
    SolidBrush echo(Color(255, 180, 255, 180));
    g.FillEllipse(&echo, 64.0f, 30.0f, 5.0f, 5.0f);
    g.FillEllipse(&echo, 30.0f, 62.0f, 4.0f, 4.0f);
    Pen rim(Color(255, 120, 200, 130), 2.5f);
    g.DrawEllipse(&rim, 2.0f, 2.0f, 96.0f, 96.0f);
}

}  // namespace widgets
