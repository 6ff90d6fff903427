/*
 * Attaches tooltips to whole controls and retunes every tooltip window of the calling thread to
 * the status font at a given DPI, building one font per DPI and reusing it from a static map.
 */
#include "widgets/Tooltip.h"

#include <commctrl.h>

#include <map>

#include "widgets/Dpi.h"

namespace widgets {

HWND AttachTooltip(HWND control, const std::wstring& text, HWND existing) {
    HWND tip = existing;
    if (!tip) {
        tip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, control, nullptr,
                                ::GetModuleHandleW(nullptr), nullptr);
    }
    TOOLINFOW info{};
    info.cbSize = sizeof info;
    // TTF_IDISHWND with uId set to the control makes the tool cover the control's whole window,
    // and TTF_SUBCLASS lets the tooltip watch that window's mouse messages itself.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = control;
    info.uId = reinterpret_cast<UINT_PTR>(control);
    info.lpszText = const_cast<wchar_t*>(text.c_str());
    if (existing)
        ::SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
    else
        ::SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    return tip;
}

namespace {

// The font Windows gives tooltips (the status font) at this DPI; one per DPI, kept.
HFONT TooltipFont(int dpi) {
    static std::map<int, HFONT> fonts;
    if (auto it = fonts.find(dpi); it != fonts.end()) return it->second;
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    LOGFONTW font = metrics.lfStatusFont;  // at the system's DPI
    // The status font comes at the system DPI, so its height is rescaled: -12 at 96 DPI becomes
    // -18 at 144.
    font.lfHeight = ::MulDiv(font.lfHeight, dpi, SystemDpi());
    return fonts[dpi] = ::CreateFontIndirectW(&font);
}

BOOL CALLBACK RescaleTooltip(HWND window, LPARAM dpi) {
    wchar_t className[32] = {};
    ::GetClassNameW(window, className, 32);
    if (lstrcmpiW(className, TOOLTIPS_CLASSW) == 0) {
        const HFONT font = TooltipFont(static_cast<int>(dpi));
        ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    // Returning TRUE keeps the enumeration going over the thread's other windows.
    return TRUE;
}

}  // namespace

void RescaleTooltips(int dpi) {
    ::EnumThreadWindows(::GetCurrentThreadId(), &RescaleTooltip, dpi);
}

}  // namespace widgets
