// Saves what a window shows as a PNG, for people to look at.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// Captures the window's client area from the screen; returns the file written, or "".
std::wstring SaveScreenshot(HWND window, const std::wstring& name);

// The window's client area as the screen shows it: one 0x00RRGGBB value a pixel, row by row.
std::vector<uint32_t> ScreenPixels(HWND window);

// The colour of one client-area pixel as the screen shows it.
COLORREF ScreenPixel(HWND window, int x, int y);

}  // namespace testing_support
