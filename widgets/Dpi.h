// Sizes are laid out at 96 DPI and scaled to the DPI of the monitor the window is on. The
// program has one window, so its DPI is the program's; WM_DPICHANGED changes it.
#pragma once

#include <windows.h>

namespace widgets {

void InitDpi();  // once at start, before the first window: the system's DPI
int SystemDpi();
// The window's own DPI (GetDpiForWindow where Windows has it, else the system's).
int DpiOfWindow(HWND window);
void SetDpi(int dpi);  // out-of-range values keep 96
int Dpi();
int Scale(int pixelsAt96);

// Moves every window below the top one to the new scale, in proportion, and lets each of our
// controls follow (fonts, row heights, column widths). The caller lays out the rest.
void RescaleChildren(HWND top, int oldDpi, int newDpi);

}  // namespace widgets
