// The three exports of the result tree that follow the grid: every row in tree order, the visible
// columns in display order, a header row of their captions, the name indented by depth. Each is
// rendered straight into its sink, a row at a time; line breaks are CR LF throughout.
#pragma once

#include "commands/ExportOutput.h"
#include "commands/ExportRows.h"

namespace commands {

// The menu's kinds, in the values the save step knows them by.
enum class ExportKind { Html = 1, Rtf = 2, Text = 3, Csv = 4, NcduJson = 5 };

// The rows' columns in any of the first four kinds (ncdu's JSON is the tree itself:
// scan::SaveNcduJson) (the tree's CSV has columns of its own:
// RenderCsv). False when a write failed; rendering stops at the first failure.
bool RenderExport(ExportKind kind, ExportRows& rows, ByteSink& sink);

}  // namespace commands
