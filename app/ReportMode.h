// The report from the command line: analyse a folder without the window, write the report
// with the export renderers and end with an exit code. Messages go to the caller's console
// (or its redirected output); no message box is shown and no setting is written.
#pragma once

#include "settings/CommandLine.h"

namespace app {

enum ReportExitCode : int {
    kReportDone = 0,
    kReportBadArguments = 1,
    kReportFolderUnreadable = 2,
    kReportNotWritten = 3,
    kReportScanFailed = 4,
};

// For a request that is not Window mode: help, bad arguments or a report.
int RunCommandLineMode(const settings::CommandLineRequest& request);

}  // namespace app
