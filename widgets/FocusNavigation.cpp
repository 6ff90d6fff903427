/*
 * Builds a flat list of every window below a root, in z-order with each container before its
 * descendants, and marks which ones can take Tab. NextFocusPlace then picks the next index from
 * those marks. Tab moves, passing the focus on before a window is hidden, and arrows in a group
 * all use that one search. Focus rectangles are switched through the root window's UI state, and
 * FocusMemory keeps one HWND while the window is inactive.
 */
#include "widgets/FocusNavigation.h"

#include <algorithm>

#include "widgets/FocusCycle.h"

namespace widgets {
namespace {

struct Places {
    std::vector<HWND> windows;
    std::vector<bool> stops;
};

bool VisibleAndEnabled(HWND window) {
    const LONG style = ::GetWindowLongW(window, GWL_STYLE);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// Every window below `parent` in tab order, the containers before what they hold.
void CollectPlaces(HWND parent, bool reachable, HWND leaving, Places& places) {
    for (HWND child = ::GetWindow(parent, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        // usable is passed down, so a hidden, disabled or leaving container makes all its
        // descendants non-stops. They are still listed, so `from` can be found inside them.
        const bool usable = reachable && child != leaving && VisibleAndEnabled(child);
        places.windows.push_back(child);
        places.stops.push_back(usable && (::GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP));
        CollectPlaces(child, usable, leaving, places);
    }
}

size_t PlaceOf(const std::vector<HWND>& windows, HWND window) {
    const auto at = std::find(windows.begin(), windows.end(), window);
    // A null window or one not in the list gives kNoPlace, so the search starts at the first stop,
    // or at the last when backwards.
    return window && at != windows.end() ? static_cast<size_t>(at - windows.begin()) : kNoPlace;
}

}  // namespace

HWND NextTabStop(HWND root, HWND from, bool backwards, HWND leaving) {
    Places places;
    CollectPlaces(root, true, leaving, places);
    const size_t next = NextFocusPlace(places.stops, PlaceOf(places.windows, from), backwards);
    return next == kNoPlace ? nullptr : places.windows[next];
}

void MoveFocusByTab(HWND root, bool backwards) {
    ShowFocusRectangles(root);
    if (HWND next = NextTabStop(root, ::GetFocus(), backwards)) ::SetFocus(next);
}

HWND NextInGroup(const std::vector<HWND>& group, HWND from, bool backwards) {
    std::vector<bool> usable;
    for (HWND member : group) usable.push_back(VisibleAndEnabled(member));
    const size_t next = NextFocusPlace(usable, PlaceOf(group, from), backwards);
    return next == kNoPlace ? nullptr : group[next];
}

bool IsArrowKey(WPARAM key) {
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

bool ArrowGoesBack(WPARAM key) {
    return key == VK_LEFT || key == VK_UP;
}

void PassFocusOn(HWND window) {
    HWND focus = ::GetFocus();
    // Only acts when the focus is on the window itself or inside it.
    if (!focus || (focus != window && !::IsChild(window, focus))) return;
    HWND root = ::GetAncestor(window, GA_ROOT);
    // The window is passed as leaving, so the focus cannot land back inside it; with no other
    // stop, the root takes the focus.
    HWND next = NextTabStop(root, focus, false, window);
    ::SetFocus(next ? next : root);
}

void ShowFocusRectangles(HWND window) {
    ::SendMessageW(::GetAncestor(window, GA_ROOT), WM_CHANGEUISTATE,
                   MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

bool FocusRectanglesShown(HWND window) {
    const LRESULT state = ::SendMessageW(::GetAncestor(window, GA_ROOT), WM_QUERYUISTATE, 0, 0);
    // UISF_HIDEFOCUS clear in the root's state means the rectangles show.
    return (state & UISF_HIDEFOCUS) == 0;
}

bool FocusMemory::OnActivate(HWND window, WPARAM activation) {
    if (LOWORD(activation) == WA_INACTIVE) {
        HWND focus = ::GetFocus();
        // A focus outside the window, or no focus, forgets the control.
        remembered_ = ::IsChild(window, focus) ? focus : nullptr;
        return false;
    }
    // A nonzero high word means minimized. The focus is also not given back to a control that is
    // no longer a child, or is hidden or disabled, and false leaves it to the default handling.
    const bool minimized = HIWORD(activation) != 0;
    if (minimized || !remembered_ || !::IsChild(window, remembered_) ||
        !::IsWindowVisible(remembered_) || !::IsWindowEnabled(remembered_))
        return false;
    ::SetFocus(remembered_);
    return true;
}

}  // namespace widgets
