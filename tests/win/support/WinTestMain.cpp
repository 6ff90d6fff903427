// Entry of every Windows test executable: the same start-up as the program's own.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <gtest/gtest.h>

#include "platform/Win32Owners.h"
#include "widgets/Dpi.h"

int main(int argc, char** argv) {
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const platform::ScopeExit leaveCom(&::CoUninitialize);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    widgets::InitDpi();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
