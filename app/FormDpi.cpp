// The window at the DPI of the monitor it is on: per-monitor awareness (the manifest) lets
// Windows tell us of a move to another scale instead of stretching the window blurry.
#include "app/FormSpandle.h"
#include "widgets/Dpi.h"
#include "widgets/Tooltip.h"

namespace app {

// Created on a monitor whose scale differs from the system's: sized for its own before any
// control exists.
void TFormSpandle::AdoptWindowDpi() {
    const int own = widgets::DpiOfWindow(hwnd_);
    if (own == widgets::Dpi()) return;
    RECT frame{};
    ::GetWindowRect(hwnd_, &frame);
    const int width = ::MulDiv(frame.right - frame.left, own, widgets::Dpi());
    const int height = ::MulDiv(frame.bottom - frame.top, own, widgets::Dpi());
    widgets::SetDpi(own);
    ::SetWindowPos(hwnd_, nullptr, frame.left, frame.top, width, height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void TFormSpandle::WMDpiChanged(int newDpi, const RECT& suggested) {
    const int oldDpi = widgets::Dpi();
    widgets::SetDpi(newDpi);
    widgets::RescaleChildren(hwnd_, oldDpi, widgets::Dpi());
    widgets::RescaleTooltips(widgets::Dpi());
    // The suggested rectangle keeps the window where the user dragged it, at the new scale;
    // its WM_SIZE lays the pages out again.
    ::SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    LayoutControls();
    ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

}  // namespace app
