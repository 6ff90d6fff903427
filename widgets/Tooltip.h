#pragma once

#include <windows.h>

#include <string>

namespace widgets {

// Attaches (or updates) a tooltip over the whole of a control; returns the tooltip window.
HWND AttachTooltip(HWND control, const std::wstring& text, HWND existing = nullptr);

// Tooltips are windows of their own, not children of the one that moved to another scale:
// every tooltip of this thread takes Windows' tooltip font at the new DPI.
void RescaleTooltips(int dpi);

}  // namespace widgets
