// Drops from Explorer onto the elevated main window.
#pragma once

#include <windows.h>

namespace settings {

// Windows keeps the messages of a drop from a non-elevated Explorer away from an elevated
// window (UIPI) unless the window lets them through: WM_DROPFILES, WM_COPYDATA and 0x0049
// (WM_COPYGLOBALDATA, which carries the dropped names).
void AllowDropsFromExplorer(HWND window);

}  // namespace settings
