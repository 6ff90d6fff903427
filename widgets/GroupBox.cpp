/*
 * Paints a frame around the client area whose top edge runs through the middle of the caption,
 * then draws the caption in the default font, 8 scaled pixels in from the left.
 */
#include "widgets/GroupBox.h"

#include "platform/Win32Owners.h"
#include "widgets/Dpi.h"
#include "widgets/Fonts.h"
#include "widgets/Panel.h"

namespace widgets {

void GroupBox::Create(HWND parent, const std::wstring& caption, const Bounds& bounds) {
    CreateWindowOf(L"KsGroupBox", parent, caption, bounds, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                   WS_EX_CONTROLPARENT);
}

void GroupBox::PaintBackground(HDC dc, const RECT& client) {
    FillSolid(dc, client, CurrentLook().pageBackground);
}

void GroupBox::Paint(HDC dc, const RECT& client) {
    const Look& look = CurrentLook();
    const std::wstring caption = Text();
    const SIZE text = MeasureText({}, caption);
    RECT frame = client;
    // Moving the frame's top down by half the text height makes the caption straddle the line.
    frame.top += text.cy / 2;
    FrameSolid(dc, frame, look.groupFrame);
    if (caption.empty()) return;
    // The label is 4 scaled pixels wider than the text; filling it with the page colour blanks the
    // frame line under the caption before the text is drawn centred in it.
    RECT label{Scale(8), 0, Scale(8) + text.cx + Scale(4), text.cy};
    FillSolid(dc, label, look.pageBackground);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, look.groupText);
    const platform::SelectedObject font(dc, GetFont({}));
    ::DrawTextW(dc, caption.c_str(), -1, &label, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace widgets
