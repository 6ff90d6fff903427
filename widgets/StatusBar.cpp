/*
 * Draws the status bar and lays out its three panels. Each StatusPanel paints its window text in a
 * frame, shortened with an ellipsis when it is too long. Layout gives the live part the right end
 * and the note the space to its left, and the status panel takes whatever remains. Layout runs
 * again after each SetNote, each SetLive and each WM_SIZE, so the widths follow the texts and the
 * bar's size.
 */
#include "widgets/StatusBar.h"

#include <algorithm>

#include "platform/Win32Owners.h"
#include "widgets/Dpi.h"
#include "widgets/Fonts.h"
#include "widgets/Panel.h"

namespace widgets {

void StatusPanel::Create(HWND parent, const Bounds& bounds) {
    CreateWindowOf(L"KsStatusPanel", parent, L"", bounds);
}

void StatusPanel::Paint(HDC dc, const RECT& client) {
    const Look& look = CurrentLook();
    FrameSolid(dc, client, look.statusFrame);
    RECT text = client;
    // The text keeps a scaled 4 pixels from the frame on the left and right.
    InflateRect(&text, -Scale(4), 0);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, look.statusText);
    const platform::SelectedObject font(dc, GetFont({}));
    const std::wstring caption = Text();
    ::DrawTextW(dc, caption.c_str(), -1, &text,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_PATH_ELLIPSIS);
}

void StatusBar::Create(HWND parent, const Bounds& bounds) {
    CreateWindowOf(L"KsStatusBar", parent, L"", bounds, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN);
    // The status panel is created first, because OnMessage lays out only once it has a handle; a
    // WM_SIZE sent while the bar is being created finds no children yet.
    panel_.Create(Handle(), {0, 0, bounds.width, bounds.height});
    note_.Create(Handle(), {0, 0, 0, bounds.height});
    note_.SetVisible(false);
    live_.Create(Handle(), {0, 0, 0, bounds.height});
    live_.SetVisible(false);
    Layout();
}

void StatusBar::SetNote(const std::wstring& text) {
    note_.SetText(text);
    note_.SetVisible(!text.empty());
    Layout();
}

void StatusBar::SetLive(const std::wstring& text) {
    live_.SetText(text);
    live_.SetVisible(!text.empty());
    Layout();
}

void StatusBar::Layout() {
    RECT r = ClientRect();
    InflateRect(&r, -Scale(2), -Scale(2));
    // The live part is placed first and so sits at the far right, with the note placed to its
    // left.
    PlaceRight(live_, r);
    PlaceRight(note_, r);
    panel_.SetPixelBounds(r);
}

void StatusBar::PlaceRight(StatusPanel& part, RECT& r) {
    const std::wstring text = part.Text();
    // A part with no text is hidden and leaves r as it was, so the status panel grows into its
    // place.
    if (text.empty()) return;
    SIZE size{};
    {
        const platform::WindowDc dc(Handle());
        const platform::SelectedObject font(dc.Get(), GetFont({}));
        ::GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &size);
    }
    // The width is the text plus a scaled 12 pixels, but at most half of what is left. For
    // example, 400 pixels left and a 300-pixel text give a 200-pixel part.
    const LONG width = std::min<LONG>(size.cx + Scale(12), (r.right - r.left) / 2);
    part.SetPixelBounds({r.right - width, r.top, r.right, r.bottom});
    // A scaled 2 pixels separate this part from the next one to its left.
    r.right -= width + Scale(2);
}

LRESULT StatusBar::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SIZE && panel_.Handle()) Layout();
    return Control::OnMessage(message, wParam, lParam);
}

void StatusBar::PaintBackground(HDC dc, const RECT& client) {
    const Look& look = CurrentLook();
    FillVerticalGradient(dc, client, look.statusTop, look.statusBottom);
}

}  // namespace widgets
