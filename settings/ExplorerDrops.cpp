/*
 * Lets the drop messages (WM_DROPFILES, WM_COPYDATA and 0x0049) reach the window from
 * lower-integrity senders, with one platform call each.
 */
#include "settings/ExplorerDrops.h"

#include "platform/Services.h"

namespace settings {

void AllowDropsFromExplorer(HWND window) {
    constexpr UINT kCopyGlobalData = 0x0049;
    for (const UINT message : {UINT{WM_DROPFILES}, UINT{WM_COPYDATA}, kCopyGlobalData})
        platform::Current().AllowMessageFromLowerIntegrity(window, message);
}

}  // namespace settings
