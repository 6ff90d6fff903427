// The save step of the exports: the save dialog, then the rendering straight into a file beside
// the chosen one, so the export is never held in memory, which replaces the chosen file only
// when it is complete.
#pragma once

#include <windows.h>

#include <functional>

#include "commands/Export.h"
#include "commands/ExportCsv.h"
#include "platform/Services.h"

namespace commands {

// One file type per kind, chosen by index 0; any other kind keeps the dialog's defaults.
platform::SaveDialogRequest SaveRequestFor(ExportKind kind);

// Asks for a file name and writes the rows there; a cancelled dialog writes nothing and reads
// no row. Throws platform::AppError saying which file could not be written and why when any
// step fails (a full disk part way, say); an existing file of that name then stays as it was.
void SaveExport(HWND owner, ExportKind kind, ExportRows& rows);
// The same for CSV, whose columns come from the tree itself.
void SaveCsvExport(HWND owner, const CsvSource& source);
// The same for ncdu's JSON, which render writes from the whole tree.
void SaveNcduExport(HWND owner, const std::function<bool(ByteSink&)>& render);

}  // namespace commands
