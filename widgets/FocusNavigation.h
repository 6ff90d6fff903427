// The keyboard focus among a window's controls, as in a Windows dialog. Tab order is the order
// in which the controls were created (their z-order), a container's controls taking its place;
// a stop is a control with WS_TABSTOP that is visible and enabled, inside containers that are
// visible and enabled too, so hidden pages and disabled buttons are passed over.
#pragma once

#include <windows.h>

#include <vector>

namespace widgets {

// The stop after `from` (before it when backwards), going round; `from` may be any window
// inside `root`, or none. Controls inside `leaving` are passed over. nullptr when none.
HWND NextTabStop(HWND root, HWND from, bool backwards, HWND leaving = nullptr);

// Tab and Shift+Tab: the focus moves to the next stop, and focus rectangles show from now on.
void MoveFocusByTab(HWND root, bool backwards);

// Arrows among a group (radio buttons, tabs): the next member that is visible and enabled.
HWND NextInGroup(const std::vector<HWND>& group, HWND from, bool backwards);
bool IsArrowKey(WPARAM key);
bool ArrowGoesBack(WPARAM key);  // left and up

// Before `window` is hidden or disabled: a focus inside it moves on to the next stop, so the
// keyboard is never left on a control the user cannot see or use.
void PassFocusOn(HWND window);

// The window's focus rectangles, as Windows keeps them: hidden for mouse users where the system
// hides them, shown once the keyboard moves the focus.
void ShowFocusRectangles(HWND window);
bool FocusRectanglesShown(HWND window);

// Keeps a top-level window's focused control while the window is inactive, so the keyboard
// comes back to where it was after a message box or another program.
class FocusMemory {
  public:
    // For WM_ACTIVATE; true when it gave the focus back, which the window's default handling
    // would otherwise give to the window itself.
    bool OnActivate(HWND window, WPARAM activation);
    // The control the focus goes to when the window is next activated.
    void Remember(HWND control) { remembered_ = control; }

  private:
    HWND remembered_ = nullptr;
};

}  // namespace widgets
