// Program entry: the report mode when switches ask for it; else start-up, the main window,
// the message loop.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include "app/FormSpandle.h"
#include "app/MessageLoop.h"
#include "app/ReportMode.h"
#include "platform/LibrarySearch.h"
#include "platform/VolumeQueries.h"
#include "platform/Win32Owners.h"
#include "widgets/Dpi.h"

namespace {

// The arguments as typed, without the program's own name.
std::wstring ArgumentsOf(const wchar_t* commandLine) {
    const wchar_t* p = commandLine;
    bool quoted = false;
    for (; *p && (quoted || (*p != L' ' && *p != L'\t')); ++p)
        if (*p == L'"') quoted = !quoted;
    while (*p == L' ' || *p == L'\t') ++p;
    return p;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    // Before anything can load a library: the program runs elevated, so a library planted
    // in the current directory must never be found.
    platform::RestrictLibrarySearch();
    // No system box either way: the report mode has no one to answer it.
    platform::RaiseNoDriveErrorBoxes();
    const std::wstring arguments = ArgumentsOf(::GetCommandLineW());
    const settings::CommandLineRequest request = settings::ParseCommandLine(arguments);
    // Switches ask for the report without the window: nothing below runs, no setting is written.
    if (request.mode != settings::CommandLineRequest::Mode::Window)
        return app::RunCommandLineMode(request);
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const platform::ScopeExit leaveCom(&::CoUninitialize);  // after the form has gone
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    widgets::InitDpi();
    app::FormOptions options;
    options.commandLine = arguments;
    app::TFormSpandle form(std::move(options));
    form.Show(showCommand);
    return app::RunMessageLoop(form);
}
