/*
 * Keeps track of high contrast in state shared across this file. The answer comes from a query set
 * by tests, or from SystemParametersInfo when no query is set. While high contrast is on, each
 * follow rebuilds the kept look from GetSysColor, giving every group of roles one system colour;
 * SystemColourLook returns that kept look. SetDarkFrame asks the desktop window manager for a dark
 * title bar and gives scroll bars Explorer's dark theme.
 */
#include "widgets/SystemLook.h"

#include <uxtheme.h>

namespace widgets {
namespace {

// While this is empty, FollowSystemColours asks Windows.
std::function<bool()> highContrastQuery;
bool highContrast = false;

bool AskWindows() {
    // The first member must hold the structure's size before the call.
    HIGHCONTRASTW contrast{sizeof contrast, 0, nullptr};
    return ::SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

Colour System(int index) {
    return static_cast<Colour>(::GetSysColor(index));
}

// The look starts from the default one, so any field not reassigned below, such as dark, keeps its
// default value.
Look MadeOfSystemColours() {
    Look look = DefaultLook();
    look.name = L"高对比度";
    const Colour face = System(COLOR_BTNFACE), faceText = System(COLOR_BTNTEXT);
    const Colour window = System(COLOR_WINDOW), text = System(COLOR_WINDOWTEXT);
    const Colour highlight = System(COLOR_HIGHLIGHT), grey = System(COLOR_GRAYTEXT);
    for (Colour* c : {&look.formBackground, &look.toolbarTop, &look.toolbarBottom,
                      &look.toolButtonHotTop, &look.toolButtonHotBottom, &look.buttonFaceTop,
                      &look.buttonFace, &look.buttonHot, &look.tabFace, &look.tabActiveFace,
                      &look.statusTop, &look.statusBottom, &look.headerBackground})
        *c = face;
    for (Colour* c : {&look.toolButtonText, &look.buttonText, &look.tabText, &look.statusText,
                      &look.headerText, &look.buttonBorder, &look.toolButtonFrame, &look.tabBorder,
                      &look.statusFrame, &look.groupFrame})
        *c = faceText;
    for (Colour* c : {&look.pageBackground, &look.panelBackground, &look.gridBackground,
                      &look.listBackground, &look.buttonTextShadow})
        *c = window;
    for (Colour* c : {&look.labelText, &look.hintText, &look.groupText, &look.gridText,
                      &look.gridTreeLine, &look.gridMarkText, &look.listText, &look.gridLine})
        *c = text;
    for (Colour* c :
         {&look.selection, &look.selectionUnfocused, &look.tabHighlight, &look.headerHot})
        *c = highlight;
    look.buttonDisabledText = look.gridNotedText = grey;
    look.linkText = look.linkVisited = System(COLOR_HOTLIGHT);
    return look;
}

// This look is built from the default look on first use; it changes only when a follow finds high
// contrast on.
Look& Kept() {
    static Look look = DefaultLook();
    return look;
}

// EnumChildWindows calls this for every descendant window. Only windows with a scroll bar style
// are themed, and a null theme name returns them to the ordinary theme. Returning TRUE keeps the
// enumeration going.
BOOL CALLBACK ThemeScrollBars(HWND child, LPARAM dark) {
    if (::GetWindowLongW(child, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL))
        ::SetWindowTheme(child, dark ? L"DarkMode_Explorer" : nullptr, nullptr);
    return TRUE;
}

void SetDarkTitleBar(HWND window, bool dark) {
    using SetAttribute = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
    // The lookup runs once; when the library or its export is missing, set stays null and every
    // later call does nothing.
    static const auto set = [] {
        HMODULE dwm = ::LoadLibraryExW(L"dwmapi.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return dwm ? reinterpret_cast<SetAttribute>(
                         reinterpret_cast<void*>(::GetProcAddress(dwm, "DwmSetWindowAttribute")))
                   : nullptr;
    }();
    if (!set) return;
    // DWMWA_USE_IMMERSIVE_DARK_MODE: 20 since Windows 10 20H1, 19 before it.
    const BOOL value = dark ? TRUE : FALSE;
    // Attribute 20 is tried first, and 19 only if 20 fails.
    if (FAILED(set(window, 20, &value, sizeof value))) set(window, 19, &value, sizeof value);
}

}  // namespace

void SetHighContrastQuery(std::function<bool()> query) {
    highContrastQuery = std::move(query);
}

bool FollowSystemColours() {
    const bool was = highContrast;
    highContrast = highContrastQuery ? highContrastQuery() : AskWindows();
    // With high contrast off, the kept look keeps its last values.
    if (highContrast) Kept() = MadeOfSystemColours();
    // In high contrast a change of the system's colours is a change of ours.
    return was != highContrast || highContrast;
}

bool HighContrast() {
    return highContrast;
}

const Look& SystemColourLook() {
    return Kept();
}

void SetDarkFrame(HWND window, bool dark) {
    SetDarkTitleBar(window, dark);
    ::EnumChildWindows(window, &ThemeScrollBars, dark ? 1 : 0);
}

}  // namespace widgets
