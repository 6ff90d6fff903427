/*
 * Feeds a search's matches to the ExportRows interface. Columns copies the 最大文件 layout. Next moves
 * a cursor one match on and must return true before AppendCell, which reads the match just passed.
 * The rows hold references to the model, result, separators and local time, so those must outlive
 * the exporter.
 */
#include "views/FindReport.h"

#include "scan/model/Utf16.h"
#include "views/FileTypeLists.h"

namespace views {

FindReportRows::FindReportRows(const scan::TreeModel& model, const FindResult& found,
                               bool plainBytes, const scan::NumberSeparators& separators,
                               const scan::LocalTime& local, TypeDescription typeDescription)
    : model_(model),
      found_(found),
      plainBytes_(plainBytes),
      separators_(separators),
      local_(local),
      typeDescription_(std::move(typeDescription)) {
    // The right-aligned flag comes from each column's alignment.
    for (const widgets::ColumnSpec& column : kLargestColumns) {
        // Twips at 96 DPI: fifteen a pixel, as the lists' own exports.
        columns_.push_back({scan::GridColumn::Name, scan::ToUtf16(column.caption),
                            column.alignment == widgets::Alignment::Right, false,
                            column.width * 15});
    }
}

bool FindReportRows::Next(uint32_t& depth) {
    // Matches are a flat list, so every row has depth 0.
    if (next_ == found_.matches.size()) return false;
    ++next_;
    depth = 0;
    return true;
}

void FindReportRows::AppendCell(size_t i, std::string& out) {
    const scan::NodeIndex file = found_.matches[next_ - 1];
    const auto column = static_cast<LargestColumn>(i);
    // Modified and, with plainBytes_, Bytes are written straight to the output; the other columns
    // are LargestCellText converted to UTF-8. Share is measured against the whole tree's root, not
    // the searched folder. The type description is asked for only in the Type column.
    if (column == LargestColumn::Modified)
        return scan::AppendLocalIsoTime(out, local_, model_.LastWrite(file));
    if (column == LargestColumn::Bytes && plainBytes_)
        return scan::AppendDecimal(static_cast<uint64_t>(model_.SizeInUse(file)), out);
    const std::wstring type =
        column == LargestColumn::Type ? typeDescription_(model_.Name(file)) : std::wstring();
    scan::AppendUtf8(
        scan::ToUtf16(LargestCellText(model_, file, column, model_.SizeInUse(model_.Root()), type,
                                      separators_, local_)),
        out);
}

}  // namespace views
