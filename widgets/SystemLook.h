// What Windows says about colours: its high-contrast mode, in which every drawn control wears
// the system's colours instead of the look's, and the dark title bar of a dark look.
#pragma once

#include <windows.h>

#include <functional>

#include "widgets/Theme.h"

namespace widgets {

// Asks whether high contrast is on; tests answer in place of SystemParametersInfo.
void SetHighContrastQuery(std::function<bool()> query);  // nullptr: ask Windows
// Asks again (at start, on WM_SYSCOLORCHANGE and WM_SETTINGCHANGE); true when the colours
// drawn may have changed.
bool FollowSystemColours();
bool HighContrast();
// The look made of GetSysColor's colours, as they were when last followed.
const Look& SystemColourLook();

// Dark title bar for a dark look, where Windows offers one (Windows 10 1809 and later), and
// dark scroll bars on every window below it that has them (Explorer's dark theme).
void SetDarkFrame(HWND window, bool dark);

}  // namespace widgets
