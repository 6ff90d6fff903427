// The export submenu: the grid's visible columns in display order, the time and the rows' marks
// (CSV: its own columns) and every row of the tree, rendered after the save dialog into a file
// beside the chosen one that then takes its place (platform::WriteWholeOrNothing).
#include <new>

#include "app/AppInfo.h"
#include "app/FormSpandle.h"
#include "app/MessageTexts.h"
#include "app/OutOfMemoryText.h"
#include "commands/SaveExport.h"
#include "commands/TreeExportRows.h"
#include "platform/RegionalTime.h"
#include "scan/keep/NcduJson.h"
#include "scan/model/CachedLocalTime.h"
#include "scan/model/Utf16.h"
#include "views/GridText.h"

namespace app {
namespace {

// Memory that runs out while exporting ends the export with its message; the tree stays.
template <typename Export>
void ExportOrSay(HWND owner, Export&& exportRows) {
    try {
        exportRows();
    } catch (const std::bad_alloc&) {
        platform::Current().MessageBox(owner, OutOfMemoryText(texts::kOutOfMemoryExport, L"\r"),
                                       texts::kTitle, MB_OK | MB_ICONERROR);
    }
}

}  // namespace

void TFormSpandle::Html1Click() {
    SaveExport(commands::ExportKind::Html);
}
void TFormSpandle::Rtf1Click() {
    SaveExport(commands::ExportKind::Rtf);
}
void TFormSpandle::Text1Click() {
    SaveExport(commands::ExportKind::Text);
}

void TFormSpandle::Csv1Click() {
    ExportOrSay(hwnd_, [this] { SaveCsv(); });
}

// The whole tree in ncdu's format, for ncdu and the tools that read it.
void TFormSpandle::NcduJson1Click() {
    ExportOrSay(hwnd_, [this] {
        commands::SaveNcduExport(hwnd_, [this](commands::ByteSink& file) {
            return scan::SaveNcduJson(model_, scanInfo_, scan::ToUtf16(kApplicationTitle),
                                      scan::ToUtf16(kVersion), file);
        });
    });
}

void TFormSpandle::SaveCsv() {
    const platform::RegionalTime regional;
    const scan::CachedLocalTime local(regional);
    const views::GridCellTexts cells(model_, FSeparators, local);
    const commands::CsvSource source{
        model_, FSeparators,
        [this](scan::NodeIndex folder) {
            return scan::ToUtf16(views::NotFullyReadNote(model_, folder));
        },
        &cells,
        [this](scan::NodeIndex node) { return scan::ToUtf16(views::DriveOfRow(model_, node)); }};
    commands::SaveCsvExport(hwnd_, source);
}

void TFormSpandle::SaveExport(commands::ExportKind kind) {
    ExportOrSay(hwnd_, [this, kind] { SaveRows(kind); });
}

void TFormSpandle::SaveRows(commands::ExportKind kind) {
    std::vector<scan::GridColumn> shown;
    // 重复 is of the search on screen, not of the tree the export writes.
    for (const int column : vts.VisibleColumns())
        if (static_cast<scan::GridColumn>(column) != scan::GridColumn::Copied)
            shown.push_back(static_cast<scan::GridColumn>(column));
    const platform::RegionalTime regional;
    const scan::CachedLocalTime local(regional);
    const views::GridCellTexts texts(model_, FSeparators, local);
    commands::TreeExportRows rows(model_, views::TreeExportColumns(shown), texts);
    commands::SaveExport(hwnd_, kind, rows);
}

}  // namespace app
