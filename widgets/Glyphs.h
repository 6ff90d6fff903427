// The program's artwork, drawn in code at any size: toolbar glyphs, button glyphs, radar.
#pragma once

#include <windows.h>

namespace widgets {

// The toolbar's glyphs (and the Options page's band pictures).
enum class ToolGlyph {
    ChartMagnifier,  // a magnifier over a bar chart
    HardDisk,
    House,
    QuestionMark,
    CirclingArrows,
    Tools,  // screwdriver and wrench
    FolderPlus,
    Door,  // with an arrow
    LetterA,
};
void DrawToolGlyph(HDC dc, ToolGlyph glyph, const RECT& box, bool enabled);

enum class ButtonGlyph { OpenFolder, Magnifier, Cross, Plus, Diskette, Compare, Drives };
// onDark: the button's face is dark (the dark look), so dark strokes are drawn lighter.
void DrawButtonGlyph(HDC dc, ButtonGlyph glyph, const RECT& box, bool enabled, bool onDark);

// A green radar screen; the sweep's angle in degrees, and whether echoes fade with it.
void DrawRadar(HDC dc, const RECT& box, float sweepDegrees);

}  // namespace widgets
