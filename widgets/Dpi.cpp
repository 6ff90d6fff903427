#include "widgets/Dpi.h"

#include "platform/Win32Owners.h"
#include "widgets/Control.h"

namespace widgets {
namespace {

int dpi = 96;

// Windows 10 (1607) and later; loaded at run time, Windows 7 lacks it.
UINT WindowDpiFromSystem(HWND window) {
    using GetDpi = UINT(WINAPI*)(HWND);
    static const auto get = reinterpret_cast<GetDpi>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    return get ? get(window) : 0;
}

RECT Proportional(RECT r, int oldDpi, int newDpi) {
    // Edges, not widths, so that controls side by side stay side by side.
    return {::MulDiv(r.left, newDpi, oldDpi), ::MulDiv(r.top, newDpi, oldDpi),
            ::MulDiv(r.right, newDpi, oldDpi), ::MulDiv(r.bottom, newDpi, oldDpi)};
}

// Our controls' children are ours to move; a system control places its own parts.
void RescaleBelow(HWND parent, int oldDpi, int newDpi) {
    for (HWND child = ::GetWindow(parent, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT r{};
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        r = Proportional(r, oldDpi, newDpi);
        ::SetWindowPos(child, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        if (FollowDpi(child, oldDpi)) RescaleBelow(child, oldDpi, newDpi);
    }
}

}  // namespace

int SystemDpi() {
    const int system = ::GetDeviceCaps(platform::WindowDc(nullptr).Get(), LOGPIXELSY);
    return system > 0 ? system : 96;
}

void InitDpi() {
    dpi = SystemDpi();
}

int DpiOfWindow(HWND window) {
    const UINT own = WindowDpiFromSystem(window);
    return own > 0 ? static_cast<int>(own) : SystemDpi();
}

void SetDpi(int newDpi) {
    dpi = newDpi >= 48 && newDpi <= 960 ? newDpi : 96;
}

int Dpi() {
    return dpi;
}

int Scale(int pixelsAt96) {
    return ::MulDiv(pixelsAt96, dpi, 96);
}

void RescaleChildren(HWND top, int oldDpi, int newDpi) {
    if (oldDpi == newDpi || oldDpi <= 0) return;
    RescaleBelow(top, oldDpi, newDpi);
}

}  // namespace widgets
