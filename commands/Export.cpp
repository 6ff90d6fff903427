/*
 * Chooses an ExportFormat for the kind and streams the rows through it into an ExportOutput. The
 * order is Begin, then one Row and one Commit for each row that rows.Next yields, then End and
 * Finish. Finish's result reports whether every write succeeded.
 */
#include "commands/Export.h"

#include "commands/ExportFormat.h"

namespace commands {
namespace {

std::unique_ptr<ExportFormat> MakeFormat(ExportKind kind,
                                         const std::vector<ExportColumn>& columns) {
    switch (kind) {
        case ExportKind::Html:
            return MakeHtmlFormat(columns);
        case ExportKind::Rtf:
            return MakeRtfFormat(columns);
        case ExportKind::Csv:
            return MakeCsvFormat(columns);
        case ExportKind::Text:
        case ExportKind::NcduJson:
            // Text and NcduJson both leave the switch and reach the text format below, so every
            // kind returns a format.
            break;
    }
    return MakeTextFormat(columns);
}

}  // namespace

int NamePosition(const std::vector<ExportColumn>& columns) {
    for (size_t i = 0; i < columns.size(); ++i)
        if (!columns[i].mark && columns[i].column == scan::GridColumn::Name)
            return static_cast<int>(i);
    return -1;
}

bool RenderExport(ExportKind kind, ExportRows& rows, ByteSink& sink) {
    ExportOutput out(sink);
    const std::unique_ptr<ExportFormat> format = MakeFormat(kind, rows.Columns());
    format->Begin(out.Text());
    uint32_t depth = 0;
    // Failed is checked before each row, so rendering stops at the first failed commit.
    while (!out.Failed() && rows.Next(depth)) {
        format->Row(depth, rows, out.Text());
        out.Commit();
    }
    // End is still written after a failure; Finish then reports that failure.
    format->End(out.Text());
    return out.Finish();
}

}  // namespace commands
